#pragma once
// A one-thread HTTP server on 127.0.0.1 for the error-report tests: it records the requests it
// gets and answers each with a fixed status and body (or not at all, to test the time-out). It
// runs on the event loop the poster waits on, so no thread is needed.
#include <QByteArray>
#include <QList>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrlQuery>
#include <memory>

class FakeFormServer {
public:
  struct Request {
    QByteArray head;  // request line and headers
    QByteArray body;
    QByteArray header(const QByteArray& name) const {
      for (const QByteArray& line : head.split('\n'))
        if (line.toLower().startsWith(name.toLower() + ':')) return line.mid(name.size() + 1).trimmed();
      return QByteArray();
    }
    // The value of a form field, decoded as a form decoder would ('+' means a blank).
    QString field(const QString& name) const {
      QByteArray raw = body;
      raw.replace('+', ' ');
      return QUrlQuery(QString::fromLatin1(raw)).queryItemValue(name, QUrl::FullyDecoded);
    }
  };

  FakeFormServer() {
    server_.listen(QHostAddress::LocalHost, 0);
    QObject::connect(&server_, &QTcpServer::newConnection, [this] {
      while (QTcpSocket* socket = server_.nextPendingConnection()) {
        auto buffer = std::make_shared<QByteArray>();
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, buffer] { read(socket, *buffer); });
      }
    });
  }

  QString Url() const { return QStringLiteral("http://127.0.0.1:%1/bug.php").arg(server_.serverPort()); }
  void Answer(int status, const QByteArray& body) {
    status_ = status;
    body_ = body;
    silent_ = false;
  }
  void StaySilent() { silent_ = true; }

  QList<Request> requests;

private:
  void read(QTcpSocket* socket, QByteArray& buffer) {
    buffer += socket->readAll();
    const int end = buffer.indexOf("\r\n\r\n");
    if (end < 0) return;
    Request request;
    request.head = buffer.left(end);
    const int length = request.header("Content-Length").toInt();
    if (buffer.size() < end + 4 + length) return;
    request.body = buffer.mid(end + 4, length);
    requests.append(request);
    if (silent_) return;
    QByteArray response = "HTTP/1.1 " + QByteArray::number(status_) + (status_ == 200 ? " OK" : " Error") + "\r\n";
    response += "Content-Type: text/plain; charset=utf-8\r\nConnection: close\r\nContent-Length: " +
                QByteArray::number(body_.size()) + "\r\n\r\n" + body_;
    socket->write(response);
    socket->disconnectFromHost();
  }

  QTcpServer server_;
  int status_ = 200;
  QByteArray body_ = "ok";
  bool silent_ = false;
};
