#include "TrayIcon.h"

#include <QImageReader>
#include <QMenu>
#include <QPixmap>

#include "EmbeddedResource.h"
#include "IconDecoder.h"

namespace {

constexpr int kTrayWaitMs = 1000;

}  // namespace

int TrayCodeFor(QSystemTrayIcon::ActivationReason reason) {
    switch (reason) {
        case QSystemTrayIcon::DoubleClick: return kTrayLeftDoubleClick;
        case QSystemTrayIcon::Context: return kTrayRightButtonDown;
        default: return kTrayIgnored;
    }
}

QIcon IconOfSize(const QString& file, QSize size) {
    // Our own icons decode without Qt's reader and its plugins.
    QByteArray copy;
    const QImage decoded = DecodeIconImage(EmbeddedBytes(file, copy), size);
    if (!decoded.isNull()) return QIcon(QPixmap::fromImage(decoded));
    QImageReader reader(file);
    for (int i = 0; i < reader.imageCount(); ++i) {
        if (!reader.jumpToImage(i)) break;
        if (reader.size() != size) continue;
        const QImage image = reader.read();
        if (!image.isNull()) return QIcon(QPixmap::fromImage(image));
    }
    return QIcon(file);
}

TTrayIcon::TTrayIcon(QObject* parent) : QObject(parent), probe_(CurrentTrayHost) {
    wait_.setInterval(kTrayWaitMs);
    connect(&wait_, &QTimer::timeout, this, [this] {
        if (TryAdd()) emit Added();
    });
}

TTrayIcon::~TTrayIcon() { Remove(); }

void TTrayIcon::Add(const QIcon& icon, const QString& tip, QMenu* hostMenu) {
    if (icon_) return;
    picture_ = icon;
    tip_ = tip;
    hostMenu_ = hostMenu;
    if (!TryAdd()) wait_.start();
}

bool TTrayIcon::TryAdd() {
    const TTrayHost host = probe_ ? probe_() : TTrayHost::None;
    if (host == TTrayHost::None) return false;
    wait_.stop();
    host_ = host;
    icon_ = new QSystemTrayIcon(picture_, this);
    icon_->setObjectName(QStringLiteral("TrayIcon"));
    icon_->setToolTip(tip_);
    if (host == TTrayHost::StatusNotifier && hostMenu_) icon_->setContextMenu(hostMenu_);
    connect(icon_, &QSystemTrayIcon::activated, this,
            [this](QSystemTrayIcon::ActivationReason reason) {
                const int code = TrayCodeFor(reason);
                if (code != kTrayIgnored) emit WMTrayIcon(code);
            });
    icon_->show();
    return true;
}

void TTrayIcon::Remove() {
    wait_.stop();
    if (!icon_) return;
    icon_->hide();
    delete icon_;
    icon_ = nullptr;
    host_ = TTrayHost::None;
}
