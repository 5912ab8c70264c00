// Code page 936 text fields as Qt strings, for the windows that show and
// ask for them.
#pragma once

#include <QString>
#include <string>
#include <string_view>

#include "HighScores.h"

// The text of a field. A lone first byte of a double-byte character at the
// end (a field cut inside a character) is dropped: it shows as nothing.
QString QStringFromCp936Field(std::string_view bytes);
// The text of a table's field: its own text when code page 936 cannot hold
// it (a value of a file in UTF-8 or UTF-16), else its bytes as above.
template <std::size_t N>
QString QStringFromField(const burrowbop::ShortString<N>& field) {
    const std::string_view own = field.Unicode();
    return own.empty() ? QStringFromCp936Field(field.View())
                       : QString::fromUtf8(own.data(), static_cast<qsizetype>(own.size()));
}

// Code page 936 bytes for `text`; a character it cannot hold becomes '?'.
std::string Cp936FromQString(const QString& text);
