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
    static std::chrono::milliseconds value = LanguageFetch::DEFAULT_TIMEOUT;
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
        result.fault = FetchFault::NoAddress;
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
        if (body.size() > MAX_DOWNLOAD_BYTES && !too_large) {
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
    result.status = status;
    const QUrl final_url = reply->url();
    result.details = QStringLiteral("GET %1").arg(url);
    if (final_url != address)
        result.details += QStringLiteral("\nredirected to %1").arg(final_url.toString());
    if (status)
        result.details += QStringLiteral("\nHTTP status %1").arg(status);

    // An error status is the site's answer, so it is looked at before the
    // client's own error, which Qt sets for it too.
    if (timed_out) {
        const auto seconds = timeout().count() / 1000.0;
        result.fault = FetchFault::TimedOut;
        result.description = QStringLiteral("no answer within %1 s").arg(seconds);
    } else if (too_large || body.size() > MAX_DOWNLOAD_BYTES) {
        result.fault = FetchFault::TooLarge;
        result.description = QStringLiteral("the answer is larger than %1 bytes").arg(MAX_DOWNLOAD_BYTES);
    } else if (status >= 300) {
        result.fault = FetchFault::ErrorStatus;
        result.description = status >= 400 ? QStringLiteral("the server answered with status %1").arg(status)
                                           : QStringLiteral("the redirect was not followed (status %1)").arg(status);
    } else if (reply->error() != QNetworkReply::NoError || status == 0) {
        result.fault = FetchFault::Unreachable;
        result.description = reply->errorString();
    } else {
        result.ok = true;
        result.body = body;
        return result;
    }
    result.details += QStringLiteral("\n%1").arg(reply->errorString());
    return result;
}

}  // namespace orvenna
