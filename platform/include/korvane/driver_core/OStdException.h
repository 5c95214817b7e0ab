// The framework's exception: one member, the message text (a literal, never freed).
#pragma once
#include <exception>

class OStdException : public std::exception {
public:
  explicit OStdException(const char* message) noexcept : m_message(message ? message : "") {}
  ~OStdException() override;
  const char* what() const noexcept override { return m_message; }
  const char* GetMessage() const noexcept { return m_message; }

protected:
  const char* m_message;
};
