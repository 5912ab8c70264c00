/*
 * Uncompressed resources are returned in place; compressed ones are unpacked into `copy`, and the
 * view then points into it.
 */
#include "EmbeddedResource.h"

#include <QResource>

QByteArrayView EmbeddedBytes(const QString& path, QByteArray& copy) {
    const QResource resource(path);
    if (!resource.isValid()) return {};
    if (resource.compressionAlgorithm() == QResource::NoCompression)
        return QByteArrayView(resource.data(), resource.size());
    copy = resource.uncompressedData();
    return copy;
}
