// relmo-splash: shows the appliance's message image full screen until Space
// is pressed. The command line goes to QApplication only.
#include "mainwindow.h"

#include <QApplication>
#include <QScreen>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    MainWindow window;
    // Appliances often run the display without a window manager, which would
    // ignore the full-screen request: cover the screen ourselves as well.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        window.setGeometry(screen->geometry());
    window.showFullScreen();
    return app.exec();
}
