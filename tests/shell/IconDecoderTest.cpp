// The program's own icon decoder gives the pixels and the transparency Qt's
// icon plugin gives for every image of the embedded icons, and refuses sizes
// the file does not have.
#include <gtest/gtest.h>

#include <QFile>
#include <QImageReader>

#include "IconDecoder.h"

namespace {

QByteArray ResourceBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(IconDecoder, GivesQtsPixelsForEveryImageOfTheEmbeddedIcons) {
    int images = 0;
    for (const QString& path : {QStringLiteral(":/MAINICON.ico"), QStringLiteral(":/TRAYICON.ico")}) {
        const QByteArray bytes = ResourceBytes(path);
        QImageReader reader(path, "ICO");
        for (int i = 0; i < reader.imageCount() && reader.jumpToImage(i); ++i, ++images) {
            const QImage qt = reader.read().convertToFormat(QImage::Format_ARGB32);
            const QImage ours = DecodeIconImage(bytes, qt.size());
            ASSERT_FALSE(ours.isNull()) << path.toStdString() << " " << qt.width();
            int opaque = 0;
            for (int y = 0; y < qt.height(); ++y)
                for (int x = 0; x < qt.width(); ++x) {
                    const QRgb want = qt.pixel(x, y), got = ours.pixel(x, y);
                    ASSERT_EQ(qAlpha(got), qAlpha(want)) << path.toStdString() << " " << x << "," << y;
                    if (qAlpha(want) == 0) continue;
                    ++opaque;
                    ASSERT_EQ(got, want) << path.toStdString() << " " << x << "," << y;
                }
            // Neither all mask nor all picture: both parts were read.
            EXPECT_GT(opaque, 0);
            EXPECT_LT(opaque, qt.width() * qt.height());
        }
    }
    EXPECT_EQ(images, 3);
}

TEST(IconDecoder, RefusesWhatTheFileDoesNotHold) {
    const QByteArray tray = ResourceBytes(QStringLiteral(":/TRAYICON.ico"));
    EXPECT_TRUE(DecodeIconImage(tray, QSize(24, 24)).isNull());
    EXPECT_TRUE(DecodeIconImage(tray.left(tray.size() - 1), QSize(16, 16)).isNull());  // cut short
    EXPECT_TRUE(DecodeIconImage(ResourceBytes(QStringLiteral(":/MENU.bmp")), QSize(32, 32)).isNull());
    EXPECT_TRUE(DecodeIconImage({}, QSize(32, 32)).isNull());
}

}  // namespace
