#!/usr/bin/python3
# Writes the golden settings files the document tests compare with: the
# default "Pelkad.inf" (the display defaults, CR LF, Shift-JIS), the same
# settings as the writer regenerates them ("Pelkad.inf.written": "back0" for
# "txback", the forced memory sizes, all four flags), the plain text of the
# default "Pelkad.sys" before scrambling ("<prog>" stands for the program
# folder) and the default "Pelkad.tmr" (thirty empty timed entries, text
# mode: CR LF).
# Run from this folder: /usr/bin/python3 make_golden.py
COLOURS = [
    ("ontitle", 160, 160, 208), ("oftitle", 208, 208, 240), ("pass1", 224, 224, 128),
    ("pass2", 200, 200, 128), ("onselct", 0, 0, 160), ("ofselct", 128, 128, 128),
    ("normal", 0, 0, 0), ("folder", 0, 96, 0), ("hiden", 128, 128, 0),
    ("system", 255, 0, 255), ("rdonly", 255, 0, 0), ("exefile", 0, 0, 160),
    ("flback", 216, 216, 216), ("txchar", 0, 0, 0),
    ("txback", 240, 240, 240), ("back1", 255, 255, 255), ("back2", 232, 232, 255),
    ("back3", 240, 255, 240), ("back4", 255, 236, 236), ("back5", 232, 232, 232),
    ("back6", 216, 216, 216),
]
PALETTE = [
    ("RE", 255, 0, 0), ("BL", 0, 0, 255), ("BR", 96, 0, 0), ("GR", 0, 128, 0),
    ("PR", 128, 0, 128), ("GY", 128, 128, 128), ("PN", 255, 0, 255), ("YL", 208, 192, 0),
    ("SK", 0, 192, 208), ("YG", 128, 128, 0), ("CY", 0, 128, 128), ("OR", 255, 128, 0),
    ("BK", 2, 0, 0), ("WT", 255, 255, 255), ("LG", 216, 216, 216),
]
FACES = [
    ("btitle  ", "ＭＳ ゴシック"), ("stitle  ", "ＭＳ ゴシック"),
    ("profnt  ", "ＭＳ Ｐゴシック[pJ3]"), ("tblfnt  ", "ＭＳ ゴシック[fJ3]"),
]
FONTS = ["ＭＳ ゴシック[fJ3]", "ＭＳ Ｐゴシック[pJ3]", "ＭＳ 明朝[fJ1]", "ＭＳ Ｐ明朝[pJ1]",
         "System[pJ0]", "Terminal[fJ0]", "Century[pA1]", "Century Gothic[pA2]",
         "Times New Roman[pA1]", "Courier New[fA3]", "Arial[pA2]", "Modern[pO3]"]
SIZES = [("btitle", 14), ("stitle", 10), ("bttlht", 18), ("sttlht", 12), ("txtsiz", 12), ("tblsiz", 10)]
MEMORY = [("indata", 10), ("outdata", 2), ("bmpdata", 10), ("bmpfile", 20), ("n_tbl", 90),
          ("r_tbl", 16), ("n_char", 157), ("n_tab", 8)]

lines = ["color       R,  G,  B"]
lines += ["%-7s = %3d,%3d,%3d" % c for c in COLOURS]
lines += ["clr%-4s = %3d,%3d,%3d" % p for p in PALETTE]
lines += ["fontname"]
lines += ['%s= "%s"' % f for f in FACES]
lines += ['fnt%c   = "%s"' % (chr(ord("A") + i), f) for i, f in enumerate(FONTS)]
lines += ["fontsize"] + ["%-7s = %3d" % s for s in SIZES]
lines += ["memory volume"] + ["%-7s = %3d" % m for m in MEMORY]
lines += ["picture file", ".TIF/.PIC/.PNG/.PCX/PICT/", "", "other", "sclic   = 0", "fdrag   = 0", "", "#end/"]
with open("Pelkad.inf.default", "wb") as f:
    f.write(("\r\n".join(lines) + "\r\n").encode("cp932"))

# The writer's form of the same settings.
written = ["color       R,  G,  B"]
written += ["%-7s = %3d,%3d,%3d" % c for c in COLOURS if not c[0].startswith(("txback", "back"))]
written += ["back%d   = %3d,%3d,%3d" % ((i,) + c[1:]) for i, c in enumerate(COLOURS[14:])]
written += ["clr%-4s = %3d,%3d,%3d" % p for p in PALETTE]
written += ["fontname"]
written += ['%s= "%s"' % f for f in FACES]
written += ['fnt%c   = "%s"' % (chr(ord("A") + i), f) for i, f in enumerate(FONTS)]
written += ["fontsize"] + ["%-7s = %3d" % s for s in SIZES]
FORCED = {"indata": 0, "outdata": 1, "bmpdata": 50, "bmpfile": 6}
written += ["memory volume"] + ["%-7s = %3d" % (k, FORCED.get(k, v)) for k, v in MEMORY]
written += ["flist   =  90", "fhold   = 190"]
written += ["picture file", ".TIF/.PIC/.PNG/.PCX/PICT/", "", "other", "sclic   = 0", "fdrag   = 0",
            "fsover  = 0", "fshell  = 1", "", "#end/"]
with open("Pelkad.inf.written", "wb") as f:
    f.write(("\r\n".join(written) + "\r\n").encode("cp932"))

OFFICE = "C:\\Program Files\\Microsoft Office\\Office\\"
PLAYER = "C:\\Program Files\\Windows Media Player\\wmplayer.exe"
ENTRIES = [
    ("sch", "<prog>\\Pelkad.sch"), ("ppt", OFFICE + "POWERPNT.EXE"), ("doc", OFFICE + "WINWORD.EXE"),
    ("xls", OFFICE + "EXCEL.EXE"), ("rtf", OFFICE + "WINWORD.EXE"),
    ("pdf", "C:\\Program Files\\Adobe\\Acrobat 5.0\\Reader\\AcroRd32.exe"),
    ("htm", "C:\\Program Files\\Internet Explorer\\IEXPLORE.EXE"), ("pict", "C:\\WINDOWS\\PBRUSH.EXE"),
    ("mid", PLAYER), ("A/V", PLAYER), ("", ""), ("dir1", "C:"), ("dir2", "C:"), ("dir3", "C:"),
]
ENTRIES += [("dir%s" % d, "") for d in "4567890"]
ENTRIES += [("dirX", "C:"), ("dirY", "C:"), ("dirA", ""), ("dirB", ""), ("dir@", "<prog>\\index.rtf"),
            ("ftp1", "X:/"), ("ftp2", "Y:/"), ("ftp3", "Z:/"), ("PWRD", "TOMBALUX"), ("NAME", "")]
ENTRIES += [("ntw%s" % d, "%s:/" % d) for d in "JKLMNOPQ"]
ENTRIES += [("DATE", "")] + [("ntw%s" % d, "%s:/" % d) for d in "RSTU"]
POSI = [
    "posi1  =  %5d\t\t//list split(0-3:list normal,split,full,off 1*:side 1**:4*rtf+2*http+auto)\n" % 401,
    "posi2  =  %3d\t\t//window left\n" % 100, "posi3  =  %3d\t\t//window top\n" % 50,
    "posi4  =  %3d\t\t//window width\n" % 770, "posi5  =  %3d\t\t//window height\n" % 690,
    "posi6  =  %3d\t\t//f_list height\n" % 128, "posi7  =  %3d\t\t//txfmode\n" % 0,
    "posi8  =  %8d\t\t//prspace1\n" % 101, "posi9  =  %8d\t\t//prspace2\n" % 201,
    "posi:  =  %8d\t\t//prspace2\n" % 0, "posi;  =  %8d\t\t//f_list_d\n" % 0,
    "posi<  =  %8d\t\t//dir_sort\n" % 0,
]
plain = "".join("%s\t%s\n" % e for e in ENTRIES) + "\n" + "".join(POSI) + "#end/\n"
with open("Pelkad.sys.plain", "wb") as f:
    f.write(plain.encode("ascii"))

timer = ["control"]
timer += ["time%02d =  9999\tMSG:message\t\t\t//coment" % n for n in range(1, 31)]
timer += ["#end/"]
with open("Pelkad.tmr.default", "wb") as f:
    f.write(("\r\n".join(timer) + "\r\n").encode("ascii"))
