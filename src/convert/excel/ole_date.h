#pragma once
// Calendar fields of an OLE automation date: days since 1899-12-30 with
// the time of day as the fraction, rounded to the second as the system's
// date class rounds it. Only dates from day 0 up to the end of year 9999
// have fields; negative dates do not occur here (the sign is not shown).

namespace convert::excel {

struct OleDateTime {
    int year = 0, month = 0, day = 0;
    int hour = 0, minute = 0, second = 0;
};

// false when `date` lies outside 0 .. 9999-12-31 23:59:59.
bool oleDateFields(double date, OleDateTime& fields);

}  // namespace convert::excel
