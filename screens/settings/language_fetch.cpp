#include "screens/settings/language_fetch.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>

#include "core/language_download.h"

namespace orvenna {

namespace {
std::chrono::milliseconds& timeout_value()
{
    static std::chrono::milliseconds value = LanguageFetch::kDefaultTimeout;
    return value;
}
}  // namespace

std::chrono::milliseconds LanguageFetch::timeout()
{
    return timeout_value();
}

void LanguageFetch::set_timeout(std::chrono::milliseconds timeout)
{
    timeout_value() = timeout;
}

FetchResult LanguageFetch::get(const QString& url)
{
    FetchResult result;
    const QUrl address(url, QUrl::StrictMode);
    const QString scheme = address.scheme().toLower();
    if (url.isEmpty() || !address.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
        result.description = url.isEmpty() ? QStringLiteral("no web site address is configured")
                                           : QStringLiteral("not a web address: %1").arg(url);
        result.details = url;
        return result;
    }

    QNetworkAccessManager manager;
    QNetworkRequest request(address);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    QNetworkReply* reply = manager.get(request);

    bool timed_out = false;
    bool too_large = false;
    QByteArray body;
    // Receiver of the connections below; they end with the call.
    QObject context;
    bool finished = false;
    QTimer deadline;
    deadline.setSingleShot(true);
    deadline.setTimerType(Qt::PreciseTimer);
    QObject::connect(&deadline, &QTimer::timeout, &context, [&] {
        timed_out = true;
        reply->abort();
    });
    // The body is taken as it arrives so that an oversized answer is cut off
    // instead of being held whole.
    QObject::connect(reply, &QNetworkReply::readyRead, &context, [&] {
        body += reply->readAll();
        if (body.size() > kMaxDownloadBytes && !too_large) {
            too_large = true;
            reply->abort();
        }
    });
    QObject::connect(reply, &QNetworkReply::finished, &context, [&] { finished = true; });
    deadline.start(timeout());
    // Events are processed in place rather than in a nested QEventLoop: the
    // window repaints and takes no user input, and objects scheduled for
    // deletion by the caller (the screens a reload replaces, whose handler
    // may be the one waiting here) stay alive until control is back in the
    // event loop that scheduled them.
    while (!finished && !reply->isFinished())
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::WaitForMoreEvents);
    deadline.stop();
    if (!too_large && !timed_out && reply->isOpen())
        body += reply->readAll();

    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QString final_url = reply->url().toString();
    result.details = QStringLiteral("GET %1").arg(url);
    if (final_url != url)
        result.details += QStringLiteral("\nredirected to %1").arg(final_url);
    if (status)
        result.details += QStringLiteral("\nHTTP status %1").arg(status);

    if (timed_out) {
        const auto seconds = timeout().count() / 1000.0;
        result.description = QStringLiteral("no answer within %1 s").arg(seconds);
    } else if (too_large || body.size() > kMaxDownloadBytes) {
        result.description = QStringLiteral("the answer is larger than %1 bytes").arg(kMaxDownloadBytes);
    } else if (reply->error() != QNetworkReply::NoError) {
        result.description = reply->errorString();
    } else if (status == 0 || status >= 400) {
        result.description = QStringLiteral("the server answered with status %1").arg(status);
    } else if (status >= 300) {
        result.description = QStringLiteral("the redirect was not followed (status %1)").arg(status);
    } else {
        result.ok = true;
        result.body = body;
        return result;
    }
    result.details += QStringLiteral("\n%1").arg(reply->errorString());
    return result;
}

}  // namespace orvenna
