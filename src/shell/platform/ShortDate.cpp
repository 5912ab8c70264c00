/*
 * Formats dates in the locale's short form, or as a fixed year/month/day for the C locale, and
 * converts today's date to code page 936.
 */
#include "ShortDate.h"

#include <QDate>
#include <QLocale>

#include "Cp936Text.h"

QString ShortDateText(const QLocale& locale, const QDate& date) {
    if (locale.language() == QLocale::C) return date.toString(QStringLiteral("yyyy/MM/dd"));
    return locale.toString(date, QLocale::ShortFormat);
}

std::string TodayShortDate() {
    return Cp936FromQString(ShortDateText(QLocale::system(), QDate::currentDate()));
}
