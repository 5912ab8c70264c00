// The bytes of a resource embedded in the program. Resources stored
// uncompressed are read in place from the program's mapped file, with no
// copy; a compressed one is unpacked into the caller's buffer.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// Empty when there is no such resource. The view is valid while `copy`
// lives (the program's own bytes need no keeping).
QByteArrayView EmbeddedBytes(const QString& path, QByteArray& copy);
