// A started application in a temporary program folder.
#pragma once
#include <QApplication>
#include <QCoreApplication>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "DornickApp.h"
#include "MainFrame.h"
#include "MessageBox.h"

namespace klrtest {

namespace fs = std::filesystem;

// Gives each test its own temporary folder and an application started inside it. A test must call
// Start before Frame, AppServices or Exit, since these use m_app without a null check.
class ViewerFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp replaces the six X's in place, so this has to be a writable array, and m_dir can
        // be set only afterwards.
        char tmpl[] = "/tmp/klr_viewer_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        m_dir = tmpl;
        m_program = (m_dir / "klrviewer").string();
        m_ini = (m_dir / "klrviewer.INI").string();
        m_help = (m_dir / "klrviewer.HLP").string();
    }
    void TearDown() override
    {
        if (m_app && m_app->m_pMainWnd)
            m_app->ExitInstance();
        // The application goes before the hook and the folder, so message boxes during its
        // destruction still reach the hook and files it leaves in m_dir are removed too.
        m_app.reset();
        SetMessageBoxHook({});
        fs::remove_all(m_dir);
    }

    // Starts the application with the given arguments after the program.
    void Start(std::vector<std::string> args = {}) { Start(std::make_unique<CDornickApp>(), std::move(args)); }
    void Start(std::unique_ptr<CDornickApp> app, std::vector<std::string> args = {})
    {
        m_app = std::move(app);
        args.insert(args.begin(), m_program);
        ASSERT_TRUE(m_app->InitInstance(m_program, args));
        // Set only after InitInstance has succeeded, so boxes shown during the start are not in
        // m_messages. It replaces a hook the test set earlier and answers 1, which is IDOK.
        SetMessageBoxHook([this](const std::string& text, unsigned) {
            m_messages.push_back(text);
            return 1;
        });
        QCoreApplication::processEvents();
    }
    void Exit() { m_app->ExitInstance(); }

    void WriteFile(const std::string& path, const std::string& bytes) const
    {
        std::ofstream(path, std::ios::binary) << bytes;
    }
    // A file that cannot be opened reads as an empty string, the same as an empty file.
    static std::string ReadFile(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    CMainFrame* Frame() const { return m_app->m_pMainWnd; }
    // What the documents, views and dialogs a test makes are made with: the
    // started application's own.
    klr::FrameServices& AppServices() const { return m_app->Services(); }

    fs::path m_dir;
    std::string m_program, m_ini, m_help;
    std::unique_ptr<CDornickApp> m_app;
    std::vector<std::string> m_messages;
};

} // namespace klrtest
