// The file a print job is written into. Every write is checked: the first
// failure is kept with the system's reason, so that a job whose file is
// incomplete is never handed on. A file that is not kept is removed when
// its device goes.
#pragma once
#include <QIODevice>
#include <string>

namespace klr {

class JobFileDevice : public QIODevice {
public:
    JobFileDevice() = default;
    ~JobFileDevice() override;
    JobFileDevice(const JobFileDevice&) = delete;
    JobFileDevice& operator=(const JobFileDevice&) = delete;

    // Creates a new file "<folder>/<prefix>XXXXXX<suffix>" of a name no
    // other file has, open for writing; false (the reason kept) when it
    // cannot be made.
    bool Create(const std::string& folder, const std::string& prefix, const std::string& suffix);
    // Brings the file to the disk and closes it; false when a write, the
    // flush or the close failed.
    bool Finish();
    // A finished file takes the name target, replacing a file of that
    // name, readable as a file the user made; false when it cannot.
    bool KeepAs(const std::string& target);
    // Closes and removes the file (unless it was kept); the path stays
    // known.
    void Discard();

    const std::string& Path() const { return m_path; }
    bool Failed() const { return m_nError != 0; }
    // The system's reason for the first failure.
    std::string Reason() const;

    bool isSequential() const override { return true; }

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char* data, qint64 len) override;

private:
    void Fail(int error);

    int m_fd = -1;
    int m_nError = 0;
    bool m_bOwned = false; // the file was made here and is there
    bool m_bKept = false;
    std::string m_path;
};

} // namespace klr
