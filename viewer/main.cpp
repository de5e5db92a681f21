// The viewer program.
#include <QApplication>
#include <QFile>

#include <climits>
#include <string>
#include <vector>

#include <unistd.h>

#include "DornickApp.h"

// Constructed before main creates qapp, so its constructor must not create widgets.
static CDornickApp theApp;

// The program's path as the system names it (its bytes, also where they
// are no UTF-8).
static std::string ProgramPath()
{
    char buffer[PATH_MAX];
    const ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer);
    if (n > 0 && static_cast<std::size_t>(n) < sizeof buffer)
        return std::string(buffer, static_cast<std::size_t>(n));
    return QFile::encodeName(QCoreApplication::applicationFilePath()).toStdString();
}

int main(int argc, char** argv)
{
    QApplication qapp(argc, argv);
    std::vector<std::string> args(argv, argv + argc);
    std::string programPath = ProgramPath();
    // The one way out, but for a termination signal, which ends the program
    // where it is (CDornickApp::OnTerminationSignal).
    if (!theApp.InitInstance(programPath, args))
        return 1;
    qapp.exec();
    return theApp.ExitInstance();
}
