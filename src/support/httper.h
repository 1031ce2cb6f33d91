#pragma once
// THttper: a minimal HTTP form poster. It sends its form fields as an URL-encoded form and waits
// for the answer on the calling thread (a local event loop that ignores user input, so the window
// does not react until the server answers, the request fails or the time-out ends it).
#include <QString>
#include <QStringList>
#include <memory>

class QNetworkAccessManager;

class THttper {
public:
  THttper();
  ~THttper();
  THttper(const THttper&) = delete;
  THttper& operator=(const THttper&) = delete;

  // The form fields, one "name=value" line each (the value may hold line breaks).
  QStringList& Fields() { return fields_; }
  // Sets the value of the field `name`, adding the field when it is missing.
  void SetValue(const QString& name, const QString& value);
  // How long one request may take in all, in milliseconds (default 30 s).
  void SetTimeout(int milliseconds) { timeoutMs_ = milliseconds; }

  // POSTs the fields to `url` (http or https). True exactly when the server answered without an
  // HTTP error and the body is "ok". `reply` gets the body; it is empty whenever the request
  // itself failed (no network, refused connection, time-out, HTTP error status, bad address).
  bool Post(const QString& url, QString& reply);

  // The fields as an application/x-www-form-urlencoded body (UTF-8, percent-encoded).
  QByteArray FormBody() const;

private:
  std::unique_ptr<QNetworkAccessManager> http_;
  QStringList fields_;
  int timeoutMs_ = 30000;
};
