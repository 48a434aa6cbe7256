#!/usr/bin/python3
# Writes "calendar_20261231.sch", the schedule the system creates on
# Thursday 31 December 2026, from Python's own calendar: "#strt/", the
# marker of each month ("**", 54 hyphens, "MM/YYYY--"), a day line per day
# (" %2d/%02d " and the weekday cell, four blanks on Saturday and Sunday)
# for 61 months from that day, the marker of the month after them, and
# "#end/"; Shift-JIS, CR LF.
# Run from this folder: /usr/bin/python3 make_calendar.py
import datetime

CELLS = ["日  ", "月  ", "火  ", "水  ", "木  ", "金  ", "土  "]


def marker(year, month):
    return "**" + "-" * 54 + "%02d/%d--" % (month, year)


def main():
    day = datetime.date(2026, 12, 31)
    lines = ["#strt/", marker(day.year, day.month)]
    year, month = day.year, day.month
    for _ in range(61):
        while day.month == month:
            weekday = (day.weekday() + 1) % 7  # 0 = Sunday
            cell = "    " if weekday in (0, 6) else CELLS[weekday]
            lines.append(" %2d/%02d %s" % (day.month, day.day, cell))
            day += datetime.timedelta(days=1)
        year, month = day.year, day.month
        lines.append(marker(year, month))
    lines.append("#end/")
    with open("calendar_20261231.sch", "wb") as out:
        out.write(("\r\n".join(lines) + "\r\n").encode("cp932"))


main()
