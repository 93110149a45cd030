#pragma once
// Plain HTTP GET of one document from the language web site, blocking the
// caller: a local event loop runs until the answer is complete or has failed,
// letting the window repaint but taking no user input.

#include <QByteArray>
#include <QString>

#include <chrono>

namespace orvenna {

// Why a request brought no document.
enum class FetchFault {
    None,
    NoAddress,  // no web site configured, or not a web address
    Unreachable,  // no connection, unknown host, refused, broken off
    TimedOut,  // no whole answer within the time-out
    ErrorStatus,  // the site answered with an error status (or a redirect not followed)
    TooLarge,  // the site answered with more than MAX_DOWNLOAD_BYTES
};

struct FetchResult {
    bool ok = false;
    FetchFault fault = FetchFault::None;
    int status = 0;  // the HTTP status of the last answer, 0 when none came
    QByteArray body;
    // Why the request failed, as the HTTP client reports it; with the address
    // and status in details.
    QString description;
    QString details;
};

class LanguageFetch {
public:
    // Redirects are followed; an error status, a time-out and a body larger
    // than MAX_DOWNLOAD_BYTES count as failures.
    static FetchResult get(const QString& url);

    // The whole request must end within this time; 10 seconds unless a test
    // shortens it.
    static std::chrono::milliseconds timeout();
    static void set_timeout(std::chrono::milliseconds timeout);

    static constexpr std::chrono::milliseconds DEFAULT_TIMEOUT{10000};
};

}  // namespace orvenna
