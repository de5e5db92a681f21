// The viewer program.
#include <QApplication>
#include <QFile>

#include <string>
#include <vector>

#include "DornickApp.h"

// Constructed before main creates qapp, so its constructor must not create widgets.
static CDornickApp theApp;

int main(int argc, char** argv)
{
    QApplication qapp(argc, argv);
    std::vector<std::string> args(argv, argv + argc);
    std::string programPath = QFile::encodeName(QCoreApplication::applicationFilePath()).toStdString();
    // When start-up returns false the program ends with code 0, without ExitInstance.
    if (!theApp.InitInstance(programPath, args))
        return 0;
    qapp.exec();
    return theApp.ExitInstance();
}
