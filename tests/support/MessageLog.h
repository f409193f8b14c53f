#pragma once
// The message boxes a test's code raised, captured through the application's message
// hook instead of being shown.
#include "TApplication.h"

#include <QStringList>

#include <vector>

namespace testsupport {

// Every box raised while the log lives, in order; the hook it replaced comes back with
// its end.
class MessageLog {
public:
  MessageLog()
      : m_previous(TApplication::SetMessageHook(
            [this](const TMessageBoxRequest& message) { m_messages.push_back(message); })) {}
  ~MessageLog() { TApplication::SetMessageHook(m_previous); }
  MessageLog(const MessageLog&) = delete;
  MessageLog& operator=(const MessageLog&) = delete;

  const std::vector<TMessageBoxRequest>& Messages() const { return m_messages; }
  QStringList Texts() const {
    QStringList texts;
    for (const TMessageBoxRequest& message : m_messages) texts << message.Text;
    return texts;
  }
  void Clear() { m_messages.clear(); }

private:
  std::vector<TMessageBoxRequest> m_messages;
  TMessageHook m_previous;
};

}  // namespace testsupport
