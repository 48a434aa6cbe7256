#!/usr/bin/env python3
"""Makes the mail message fixtures of this folder: messages in the compound
message form, written with the standard property streams (substg streams
named by property id and type, the properties streams, one storage per
attachment and per recipient). Strings are 8-bit in code page 932, as
Japanese mail programs store them, with the 16-bit body beside the 8-bit
one.

note.msg: a Japanese subject, To, Cc, sender, a body of several lines and
two attachments (a text file, shown inline, and a JPEG head, listed).
tricky.msg: a body line ending in a lone CR, a PDF attachment whose name
climbs out of its folder. unicode.msg: a subject and body only in 16-bit
form. bare.msg: no property that gives text."""
import os
import struct
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", ".."))
import compound_file_writer  # noqa: E402

SUBJECT = "会議資料の送付について"
TO = "山田 太郎; 佐藤 花子"
CC = "鈴木 一郎"
SENDER = "高橋 ゆき"
BODY = ("山田様\r\n\r\nいつもお世話になっております。\r\n明日の会議の資料をお送りします。\r\n"
        "ご確認のほど、よろしくお願いいたします。\r\n\r\n高橋")
HEADERS = "Received: from mail.example.jp\r\nSubject: =?ISO-2022-JP?B?GyRCMnFEROt/TkEbKEI=?=\r\n"
ATTACHMENT_TEXT = "議題一覧\r\n一、予算\r\n二、日程\r\n"
JPEG_HEAD = bytes.fromhex("FFD8FFE000104A46494600010100000100010000") + b"\0" * 40


def prop(id_, type_):
    return f"__substg1.0_{id_:04X}{type_:04X}"


def text8(s):
    return s.encode("cp932") + b"\0"


def text16(s):
    return s.encode("utf-16-le") + b"\0\0"


def properties(count):
    # the header of a message's properties stream, then fixed 16-byte entries
    return b"\0" * 32 + b"".join(struct.pack("<HHIQ", 0x0003, 0x3FFD, 6, 932) for _ in range(count))


def note():
    root = compound_file_writer.Storage("Root Entry")
    root.stream(prop(0x0037, 0x001E), text8(SUBJECT))
    root.stream(prop(0x0E04, 0x001E), text8(TO))
    root.stream(prop(0x0E03, 0x001E), text8(CC))
    root.stream(prop(0x0042, 0x001E), text8(SENDER))
    root.stream(prop(0x1000, 0x001E), text8(BODY))
    root.stream(prop(0x1000, 0x001F), text16(BODY))
    root.stream(prop(0x007D, 0x001E), text8(HEADERS))
    root.stream("__properties_version1.0", properties(1))
    root.storage("__nameid_version1.0").stream(prop(0x0002, 0x0102), b"")
    for n, (name, data) in enumerate((("議題.txt", ATTACHMENT_TEXT.encode("cp932")), ("写真.jpg", JPEG_HEAD))):
        a = root.storage(f"__attach_version1.0_#{n:08X}")
        a.stream(prop(0x3707, 0x001E), text8(name))
        a.stream(prop(0x3701, 0x0102), data)
        a.stream("__properties_version1.0", b"\0" * 8 + properties(1))
    r = root.storage("__recip_version1.0_#00000000")
    r.stream(prop(0x3001, 0x001E), text8("山田 太郎"))
    r.stream("__properties_version1.0", b"\0" * 8 + properties(1))
    return compound_file_writer.write(root)


def tricky():
    root = compound_file_writer.Storage("Root Entry")
    root.stream(prop(0x0037, 0x001E), text8("Re: 見積書"))
    root.stream(prop(0x1000, 0x001E), text8("一行目\r二行目\r\n三行目"))
    a = root.storage("__attach_version1.0_#00000000")
    a.stream(prop(0x3707, 0x001E), text8("..\\..\\見積.pdf"))
    a.stream(prop(0x3701, 0x0102), b"%PDF-1.4\n%\xe2\xe3\xcf\xd3\n" + b"0" * 100)
    a.stream("__properties_version1.0", b"\0" * 8 + properties(1))
    root.stream("__properties_version1.0", properties(1))
    return compound_file_writer.write(root)


def unicode_only():
    root = compound_file_writer.Storage("Root Entry")
    root.stream(prop(0x0037, 0x001F), text16(SUBJECT))
    root.stream(prop(0x1000, 0x001F), text16(BODY))
    root.stream("__properties_version1.0", properties(1))
    return compound_file_writer.write(root)


def bare():
    root = compound_file_writer.Storage("Root Entry")
    root.stream(prop(0x0E1D, 0x001E), text8("件名"))
    root.stream("__properties_version1.0", properties(1))
    return compound_file_writer.write(root)


def main():
    for name, make in (("note.msg", note), ("tricky.msg", tricky), ("unicode.msg", unicode_only), ("bare.msg", bare)):
        with open(os.path.join(HERE, name), "wb") as f:
            f.write(make())


if __name__ == "__main__":
    main()
