#include "TrayIcon.h"

#include <QMenu>
#include <QPixmap>

#include "EmbeddedResource.h"
#include "IconDecoder.h"

namespace {

// How long after the icon went in a host's asking for the menu is its taking
// of the menu: GNOME's AppIndicator extension asks (AboutToShow) once as it
// attaches to the icon, a few hundred milliseconds after, without opening it.
// Its openings send an "opened" event first, which Qt does not pass on, so
// both come as the menu's aboutToShow. A player cannot open the menu of an
// icon that appeared so shortly before.
constexpr int kHostTakesMenuMs = 3000;

}  // namespace

int TrayCodeFor(QSystemTrayIcon::ActivationReason reason) {
    switch (reason) {
        case QSystemTrayIcon::DoubleClick: return kTrayLeftDoubleClick;
        case QSystemTrayIcon::Context: return kTrayRightButtonDown;
        default: return kTrayIgnored;
    }
}

QIcon IconOfSize(const QString& file, QSize size) {
    // The icons are the generator's own paletted icons, decoded without Qt's
    // reader and its plugins.
    QByteArray copy;
    return QIcon(QPixmap::fromImage(DecodeIconImage(EmbeddedBytes(file, copy), size)));
}

TTrayIcon::TTrayIcon(QObject* parent) : QObject(parent) {}

TTrayIcon::~TTrayIcon() { Remove(); }

void TTrayIcon::SetWatch(std::unique_ptr<TTrayWatch> watch) { watch_ = std::move(watch); }

void TTrayIcon::Add(const QIcon& icon, const QString& tip, QMenu* hostMenu) {
    if (icon_) return;
    picture_ = icon;
    tip_ = tip;
    hostMenu_ = hostMenu;
    if (!watch_) watch_ = std::make_unique<TDesktopTrayWatch>();
    connect(watch_.get(), &TTrayWatch::Found, this, &TTrayIcon::AddTo, Qt::SingleShotConnection);
    watch_->Start();
}

void TTrayIcon::AddTo(TTrayHost host) {
    // The watch has said all it will; it goes once its signal has returned.
    watch_.release()->deleteLater();
    host_ = host;
    icon_ = new QSystemTrayIcon(picture_, this);
    icon_->setObjectName(QStringLiteral("TrayIcon"));
    icon_->setToolTip(tip_);
    if (host == TTrayHost::StatusNotifier && hostMenu_) {
        icon_->setContextMenu(hostMenu_);
        takingMenu_ = QDeadlineTimer(kHostTakesMenuMs);
        connect(hostMenu_, &QMenu::aboutToShow, this, &TTrayIcon::HostMenuAboutToShow, Qt::UniqueConnection);
    }
    connect(icon_, &QSystemTrayIcon::activated, this,
            [this](QSystemTrayIcon::ActivationReason reason) {
                const int code = TrayCodeFor(reason);
                if (code != kTrayIgnored) emit WMTrayIcon(code);
            });
    icon_->show();
    emit Added();
}

void TTrayIcon::HostMenuAboutToShow() {
    if (!takingMenu_.hasExpired()) {
        takingMenu_ = QDeadlineTimer();
        return;
    }
    emit MenuOpening();
}

void TTrayIcon::Remove() {
    watch_.reset();
    if (!icon_) return;
    icon_->hide();
    delete icon_;
    icon_ = nullptr;
    host_ = TTrayHost::None;
}
