// Points the message-box hook at a list for the recorder's lifetime.
#pragma once
#include <string>
#include <vector>

#include "MessageBox.h"

namespace klrtest {

class MessageRecorder {
public:
    MessageRecorder()
    {
        m_previous = SetMessageBoxHook([this](const std::string& text, unsigned) {
            texts.push_back(text);
            return IDOK;
        });
    }
    ~MessageRecorder() { SetMessageBoxHook(m_previous); }
    MessageRecorder(const MessageRecorder&) = delete;
    MessageRecorder& operator=(const MessageRecorder&) = delete;

    std::vector<std::string> texts;

private:
    MessageBoxHook m_previous;
};

} // namespace klrtest
