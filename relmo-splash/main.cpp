// relmo-splash [IMAGE]
// Shows IMAGE (default /usr/local/bin/RelmoMsg.png) full screen until Space is
// pressed. An image that is missing or cannot be read is reported and the
// program ends with status 2 instead of showing an empty screen.
#include "mainwindow.h"

#include <QApplication>
#include <QFileInfo>
#include <QImageReader>
#include <QPixmap>
#include <QScreen>
#include <QStringList>
#include <QTextStream>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);

    const QStringList args = app.arguments();
    if (args.size() > 2 || (args.size() == 2 && args.at(1).startsWith('-'))) {
        QTextStream(stderr) << "usage: relmo-splash [IMAGE]\n";
        return 2;
    }
    const QString path = args.size() == 2 ? args.at(1) : QStringLiteral("/usr/local/bin/RelmoMsg.png");

    QImageReader reader(path);
    const QImage image = reader.read();
    if (image.isNull()) {
        QTextStream(stderr) << "relmo-splash: cannot show " << path << ": " << reader.errorString() << "\n";
        return 2;
    }

    MainWindow window(QPixmap::fromImage(image));
    // Appliances often run the display without a window manager, which would
    // ignore the full-screen request: cover the screen ourselves as well.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        window.setGeometry(screen->geometry());
    window.showFullScreen();
    return app.exec();
}
