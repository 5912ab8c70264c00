// The program entry: the application, its four windows, the title and the
// message loop. It takes no command line.
#include <QApplication>
#include <QIcon>
#include <QWidget>
#include <cstdio>
#include <future>

#include "AppInfo.h"
#include "ErrorBox.h"
#include "GamePixelInput.h"
#include "NoTaskbar.h"
#include "Program.h"
#include "SharedBitmaps.h"
#include "SessionBus.h"
#include "SessionGuard.h"
#include "SingleInstance.h"
#include "TrayIcon.h"
#include "X11Display.h"

namespace {

constexpr QSize kMainIconSize(32, 32);  // the one image of MAINICON

}  // namespace

int main(int argc, char** argv) {
    // The panel and the playfield move together, which needs client-placed
    // windows: ask for X11 (also through XWayland) unless the user chose.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        const std::string problem = X11DisplayProblem();
        if (!problem.empty()) {
            std::fprintf(stderr, "%s: needs an X11 display (XWayland under Wayland): %s.\n",
                         appinfo::kExecutableName, problem.c_str());
            return 1;
        }
        qputenv("QT_QPA_PLATFORM", "xcb");
    }
    // Whole scale factors keep every picture pixel a square of equal device
    // pixels: a 144-dpi screen (1.5) gets 2 rather than rows and columns of
    // alternately one and two device pixels.
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::Round);
    // The pictures decode on a thread of their own while the application
    // connects to the display.
    std::future<TDecodedPictures> pictures = std::async(std::launch::async, DecodeSharedPictures);
    QApplication app(argc, argv);
    // The accessibility bridge and the tray's watch talk to the session bus;
    // the connection's round trips run beside the windows' construction
    // instead of delaying their first showing.
    TSessionBus sessionBus;
    // Presses, releases and moves in the game pixel under the pointer.
    TGamePixelInput gamePixelInput(&app);
    QApplication::setApplicationName(QString::fromLatin1(appinfo::kApplicationTitle));
    QGuiApplication::setDesktopFileName(QString::fromLatin1(appinfo::kDesktopFileId));
    QApplication::setWindowIcon(IconOfSize(QStringLiteral(":/MAINICON.ico"), kMainIconSize));
    // No window of the game ever gets a taskbar button of its own.
    KeepWindowsOffTaskbar();
    // One game per score file: a second start brings the first forward.
    TGameOptions options;
    options.Pictures = [&pictures] { return pictures.get(); };
    TSingleInstance instance(QString::fromStdString(options.ScoreFilePath));
    switch (instance.Claim()) {
        case TClaim::Forwarded: return 0;
        case TClaim::HeldElsewhere:
            qCritical("Another game uses ./rat.ini and does not answer.");
            return 1;
        case TClaim::Run: break;
    }

    int result = 0;
    // An error while the windows are created is shown like any other.
    const bool started = RunHandler(nullptr, [&] {
        TProgram program(options);
        SetApplicationTitle(QString::fromLatin1(appinfo::kApplicationTitle));
        TGameController& controller = *program.Controller;
        QWidget* playfield = program.DialogParent();
        SetDialogOwner(playfield);
        TSessionGuard guard([&] { controller.EndProgram(); }, [&] { controller.SaveForSessionEnd(); });
        QObject::connect(&controller, &TGameController::Closed, &app, &QCoreApplication::quit,
                         Qt::QueuedConnection);
        QObject::connect(&instance, &TSingleInstance::BringForwardRequested, &program,
                         [&] { RunHandler(playfield, [&] { program.BringForward(); }); });
        playfield->show();
        result = app.exec();
    });
    return started ? result : 1;
}
