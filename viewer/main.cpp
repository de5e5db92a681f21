// The viewer program.
#include <QApplication>
#include <QFile>

#include <string>
#include <vector>

#include "DornickApp.h"

static CDornickApp theApp;

int main(int argc, char** argv)
{
    QApplication qapp(argc, argv);
    std::vector<std::string> args(argv, argv + argc);
    std::string programPath = QFile::encodeName(QCoreApplication::applicationFilePath()).toStdString();
    // The one way out, but for a termination signal, which ends the program
    // where it is (CDornickApp::OnTerminationSignal).
    if (!theApp.InitInstance(programPath, args))
        return 1;
    qapp.exec();
    return theApp.ExitInstance();
}
