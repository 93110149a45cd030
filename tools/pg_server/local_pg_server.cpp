/*
 * Sets up, serves and tears down a throwaway PostgreSQL server. Three of the constructors go
 * through start(), which finds the programs, makes root_, runs initdb and pg_ctl there through
 * run(), and leaves a watcher shell behind; the attached one instead reads the JSON that save()
 * wrote and checks for the socket. After that state_ decides everything: exec() refuses unless it
 * is Running, and scalar(), set_ssl() and create_database() work through exec(). The destructor
 * cleans up according to who owns the server, which attached_ and state_file_ tell it.
 */
#include "tools/pg_server/local_pg_server.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSaveFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QThread>
#include <QUuid>

#include <algorithm>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <pwd.h>
#include <sys/socket.h>
#include <unistd.h>

namespace orvenna {

// The newest server programs installed: Debian's /usr/lib/postgresql/<n>/bin,
// else whatever initdb the PATH finds.
QString LocalPgServer::programs_dir()
{
    // ORVENNA_PG_BINDIR names the programs to use (or, pointing nowhere, none).
    if (const QByteArray env = qgetenv("ORVENNA_PG_BINDIR"); !env.isEmpty()) {
        // The override is final: a directory without initdb gives an empty string instead of a
        // search of the other places, and start() then reports State::Missing.
        const QString bin = QString::fromLocal8Bit(env);
        return QFileInfo::exists(bin + QStringLiteral("/initdb")) ? bin : QString();
    }
    QDir lib(QStringLiteral("/usr/lib/postgresql"));
    QStringList versions = lib.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    // Compared as numbers, newest first: as text "9.6" would come before "16". A name that is not
    // a number converts to 0 and goes to the end.
    std::sort(versions.begin(), versions.end(),
              [](const QString& a, const QString& b) { return a.toDouble() > b.toDouble(); });
    // A version directory may hold client programs alone, so a newer one without initdb or pg_ctl
    // is passed over for the next older one that has both.
    for (const QString& v : versions) {
        const QString bin = lib.filePath(v + QStringLiteral("/bin"));
        if (QFileInfo::exists(bin + QStringLiteral("/initdb")) && QFileInfo::exists(bin + QStringLiteral("/pg_ctl")))
            return bin;
    }
    // pg_ctl has to lie beside the initdb that was found, because both are later run from the one
    // bin_dir_.
    const QString initdb = QStandardPaths::findExecutable(QStringLiteral("initdb"));
    if (!initdb.isEmpty() && QFileInfo::exists(QFileInfo(initdb).path() + QStringLiteral("/pg_ctl")))
        return QFileInfo(initdb).path();
    return {};
}

// The same path that start() hands to pg_ctl with -l. For an attached object root_ comes from the
// saved file, so this is the log of the shared server.
QString LocalPgServer::log_file() const
{
    return root_ + QStringLiteral("/server.log");
}

LocalPgServer::LocalPgServer()
{
    start(QCoreApplication::applicationPid());
}

// ssl_host_ has to be set before start() runs, since start() reads it to choose between a socket
// alone and TCP with certificates.
LocalPgServer::LocalPgServer(const QString& ssl_host_name) : ssl_host_(ssl_host_name)
{
    start(QCoreApplication::applicationPid());
}

// state_file_ is set before start(), which allows more connections when it is not empty; the
// destructor later takes it as the sign to leave the server running. Nothing is written to the
// file until save() is called.
LocalPgServer::LocalPgServer(const Lasting& lasting) : state_file_(lasting.state_file)
{
    start(lasting.watched_pid);
}

namespace {

// Callers test the error text, not the returned object, so *error must be empty on entry: success
// leaves it untouched. At most 64 KiB is read. JSON that is valid but not an object, such as an
// array, is an error too.
QJsonObject read_state(const QString& state_file, QString* error)
{
    QFile file(state_file);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("cannot read %1: %2").arg(state_file, file.errorString());
        return {};
    }
    QJsonParseError parse;
    const QJsonDocument doc = QJsonDocument::fromJson(file.read(64 * 1024), &parse);
    if (!doc.isObject())
        *error = QStringLiteral("%1 is not a saved server: %2").arg(state_file, parse.errorString());
    return doc.object();
}

}  // namespace

LocalPgServer::LocalPgServer(const Attached& attached) : attached_(true)
{
    // Failed until every check below has passed, so an early return leaves an object whose exec()
    // refuses with problem_.
    state_ = State::Failed;
    const QJsonObject saved = read_state(attached.state_file, &problem_);
    if (!problem_.isEmpty())
        return;
    bin_dir_ = saved.value(QLatin1String("bin_dir")).toString();
    root_ = saved.value(QLatin1String("root")).toString();
    socket_dir_ = saved.value(QLatin1String("socket_dir")).toString();
    run_as_ = saved.value(QLatin1String("run_as")).toString();
    port_ = saved.value(QLatin1String("port")).toInt();
    template_ = saved.value(QLatin1String("template")).toString();
    // PostgreSQL names its socket file after the port: port 23456 gives .s.PGSQL.23456. Only the
    // presence of the file is checked here; the first connection is made by exec().
    if (!QFileInfo::exists(socket_dir_ + QStringLiteral("/.s.PGSQL.%1").arg(port_))) {
        problem_ = QStringLiteral("the server saved to %1 is not running (no socket in %2)")
                       .arg(attached.state_file, socket_dir_);
        return;
    }
    state_ = State::Running;
}

// The keys must match those read by the attached constructor and by stop_saved(). The template is
// recorded as it is at this moment, so set_template() has to be called first. error must not be
// null.
bool LocalPgServer::save(QString* error) const
{
    QJsonObject saved;
    saved.insert(QLatin1String("bin_dir"), bin_dir_);
    saved.insert(QLatin1String("root"), root_);
    saved.insert(QLatin1String("socket_dir"), socket_dir_);
    saved.insert(QLatin1String("run_as"), run_as_);
    saved.insert(QLatin1String("port"), port_);
    saved.insert(QLatin1String("template"), template_);
    // QSaveFile writes beside the target and renames on commit(), so a program that attaches
    // meanwhile reads the old file or the whole new one, not a part.
    QSaveFile file(state_file_);
    if (state_file_.isEmpty() || !file.open(QIODevice::WriteOnly) || file.write(QJsonDocument(saved).toJson()) < 0
        || !file.flush() || !file.commit()) {
        *error = QStringLiteral("cannot write %1: %2").arg(state_file_, file.errorString());
        return false;
    }
    return true;
}

// Works from the file alone, in any process. *error must be empty on entry, or it returns before
// doing anything. The directory and the state file are removed even if pg_ctl fails; the result
// tells only how pg_ctl ended. The watcher finds the data directory gone and has nothing left to
// do.
bool LocalPgServer::stop_saved(const QString& state_file, QString* error)
{
    const QJsonObject saved = read_state(state_file, error);
    if (!error->isEmpty())
        return false;
    const QString root = saved.value(QLatin1String("root")).toString();
    const QString run_as = saved.value(QLatin1String("run_as")).toString();
    QStringList args{saved.value(QLatin1String("bin_dir")).toString() + QStringLiteral("/pg_ctl"),
                     QStringLiteral("-D"),
                     root + QStringLiteral("/data"),
                     QStringLiteral("-m"),
                     QStringLiteral("immediate"),
                     QStringLiteral("stop")};
    QString program = args.takeFirst();
    if (!run_as.isEmpty()) {
        // pg_ctl refuses to run as root, so the command turns into runuser -u postgres -- followed
        // by pg_ctl and its arguments, as in run().
        args = QStringList{QStringLiteral("-u"), run_as, QStringLiteral("--"), program} + args;
        program = QStringLiteral("runuser");
    }
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, args);
    // waitForFinished() is false after a minute and also when the program could not be started.
    // The exit status is tested before the code because the code means nothing after a crash.
    const bool stopped = p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    if (!stopped)
        *error = QStringLiteral("pg_ctl stop failed: ") + QString::fromLocal8Bit(p.readAll());
    // root comes from a file, so it is deleted only if it carries the name that start() gives its
    // directories. An empty one would make QDir mean the current directory.
    if (root.contains(QLatin1String("/orvenna-pg-")))
        QDir(root).removeRecursively();
    QFile::remove(state_file);
    return stopped;
}

// The file is there only for a server started with a host name, since make_certificates() writes
// it.
QString LocalPgServer::ca_file() const
{
    return root_ + QStringLiteral("/ca.crt");
}

// A client that trusts this CA alone must reject the server's certificate, which lets a test check
// the refusal.
QString LocalPgServer::other_ca_file() const
{
    return root_ + QStringLiteral("/other_ca.crt");
}

namespace {

// A TCP port on loopback that nothing listens on now.
int free_loopback_port()
{
    // The address keeps port 0, which asks the kernel for a free port, and getsockname() reads
    // back the one it chose. The result is 0 if any of the calls fails.
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0)
        return 0;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    int port = 0;
    // The port comes back in network byte order: 5432 is 0x1538, which a little-endian machine
    // would read as 0x3815, or 14357, without ntohs().
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0
        && ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    ::close(fd);
    return port;
}

}  // namespace

// A test CA, a second CA that signs nothing, and the server's key and
// certificate for ssl_host_ signed by the first; made by the server's own
// user, since the server reads its key only when it owns it alone.
bool LocalPgServer::make_certificates(QString* output)
{
    {
        // The inner block closes the file, and so flushes it, before openssl reads it further
        // down.
        QFile ext(root_ + QStringLiteral("/server.ext"));
        if (!ext.open(QIODevice::WriteOnly))
            return false;
        // TLS clients compare the host name with this extension; for db.test the line reads
        // subjectAltName = DNS:db.test.
        ext.write(QStringLiteral("subjectAltName = DNS:%1\n").arg(ssl_host_).toUtf8());
    }
    const QString openssl = QStringLiteral("openssl");
    const QStringList ec{QStringLiteral("-newkey"), QStringLiteral("ec"), QStringLiteral("-pkeyopt"),
                         QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes")};
    // The file names are relative because run() works in root_: "ca" gives ca.key and ca.crt
    // there. The certificates hold for three days, so a server kept longer than that would be
    // refused by clients that verify it.
    auto self_signed = [&](const QString& name, const QString& subject) {
        return run(QStringList{openssl, QStringLiteral("req"), QStringLiteral("-x509")} + ec
                       + QStringList{QStringLiteral("-keyout"), name + QStringLiteral(".key"), QStringLiteral("-out"),
                                     name + QStringLiteral(".crt"), QStringLiteral("-days"), QStringLiteral("3"),
                                     QStringLiteral("-subj"), subject},
                   output);
    };
    // The order matters: the CA has to exist before it can sign server.csr. The chain stops at the
    // first failure, and as run() overwrites *output each time, the text left there is that of the
    // failed command.
    return self_signed(QStringLiteral("ca"), QStringLiteral("/CN=Orvenna test CA"))
        && self_signed(QStringLiteral("other_ca"), QStringLiteral("/CN=Orvenna other CA"))
        && run(QStringList{openssl, QStringLiteral("req")} + ec
                   + QStringList{QStringLiteral("-keyout"), QStringLiteral("server.key"), QStringLiteral("-out"),
                                 QStringLiteral("server.csr"), QStringLiteral("-subj"),
                                 QStringLiteral("/CN=") + ssl_host_},
               output)
        && run({openssl, QStringLiteral("x509"), QStringLiteral("-req"), QStringLiteral("-in"),
                QStringLiteral("server.csr"), QStringLiteral("-CA"), QStringLiteral("ca.crt"), QStringLiteral("-CAkey"),
                QStringLiteral("ca.key"), QStringLiteral("-CAcreateserial"), QStringLiteral("-out"),
                QStringLiteral("server.crt"), QStringLiteral("-days"), QStringLiteral("3"), QStringLiteral("-extfile"),
                QStringLiteral("server.ext")},
               output)
        && run({QStringLiteral("chmod"), QStringLiteral("600"), QStringLiteral("server.key")}, output);
}

// ALTER SYSTEM writes postgresql.auto.conf, which is read after postgresql.conf and so overrides
// the ssl = on there. An option on the command line would override both. Turning SSL on needs the
// certificate files, which only a server started with a host name has.
bool LocalPgServer::set_ssl(bool on, QString* error)
{
    const QString value = on ? QStringLiteral("on") : QStringLiteral("off");
    if (!exec(QStringLiteral("postgres"), QStringLiteral("ALTER SYSTEM SET ssl = ") + value, error)
        || !exec(QStringLiteral("postgres"), QStringLiteral("SELECT pg_reload_conf()"), error))
        return false;
    // A new connection's server process starts from the postmaster's
    // settings: once it shows the new value, so does every later one.
    QString shown;
    // pg_reload_conf() only signals the postmaster and returns before the files are read again,
    // hence the polling: up to 100 tries with 50 ms between them, about five seconds plus the time
    // to connect.
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString name = QStringLiteral("local-pg-ssl-probe");
        // Cleared on each try, so that a connection that fails to open is not judged by the value
        // the previous one showed.
        shown.clear();
        {
            // db and q live in a block of their own because removeDatabase() needs every copy of
            // the connection gone; otherwise Qt warns that it is still in use.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
            db.setHostName(socket_dir_);
            db.setPort(port_);
            db.setDatabaseName(QStringLiteral("postgres"));
            db.setUserName(superuser());
            if (db.open()) {
                QSqlQuery q(db);
                if (q.exec(QStringLiteral("SHOW ssl")) && q.next())
                    shown = q.value(0).toString();
            }
            db.close();
        }
        QSqlDatabase::removeDatabase(name);
        if (shown == value)
            return true;
        QThread::msleep(50);
    }
    if (error) {
        QFile log(log_file());
        log.open(QIODevice::ReadOnly);
        *error = QStringLiteral("the server did not take ssl = %1 (it shows \"%2\"):\n%3")
                     .arg(value, shown, QString::fromLocal8Bit(log.readAll().right(2000)));
    }
    return false;
}

// Blocks until the command ends, for two minutes at most, and succeeds only on a normal exit with
// code 0. command must not be empty, as its first item is the program. output may be null;
// otherwise it is overwritten with standard output and errors together.
bool LocalPgServer::run(const QStringList& command, QString* output)
{
    QStringList args = command;
    QString program = args.takeFirst();
    if (!run_as_.isEmpty()) {
        // With run_as_ "postgres", chmod 600 server.key becomes runuser -u postgres -- chmod 600
        // server.key. The "--" keeps runuser from taking the command's own options for itself.
        args = QStringList{QStringLiteral("-u"), run_as_, QStringLiteral("--"), program} + args;
        program = QStringLiteral("runuser");
    }
    QProcess p;
    p.setWorkingDirectory(root_);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, args);
    const bool finished = p.waitForFinished(120000);
    if (output)
        *output = QString::fromLocal8Bit(p.readAll());
    // A command that overran is killed and waited for, so that p is not destroyed with its process
    // still running.
    if (!finished) {
        p.kill();
        p.waitForFinished();
    }
    return finished && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// Each step needs the ones before it, and the first failure ends the method with the reason in
// problem_. Missing means that something has to be installed, Failed that a later step went wrong.
void LocalPgServer::start(qint64 watched_pid)
{
    bin_dir_ = programs_dir();
    if (bin_dir_.isEmpty()) {
        state_ = State::Missing;
        problem_ = QStringLiteral("PostgreSQL server programs (initdb, pg_ctl) not found: install the Debian package "
                                  "\"postgresql\" (scripts/install-deps.sh)");
        return;
    }
    // Without the driver the server could start, but exec() could not connect to it, so this
    // counts as Missing as well.
    if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QPSQL"))) {
        state_ = State::Missing;
        problem_ = QStringLiteral("Qt's PostgreSQL driver is not installed: install the Debian package "
                                  "\"libqt6sql6-psql\" (scripts/install-deps.sh)");
        return;
    }
    // From here on an early return means Failed; Running is set once pg_ctl has reported the
    // server up.
    state_ = State::Failed;

    // A short path: a Unix socket path may not be longer than 107 bytes.
    root_ = QDir::tempPath() + QStringLiteral("/orvenna-pg-") + QUuid::createUuid().toString(QUuid::Id128).left(12);
    if (!QDir().mkpath(root_)) {
        problem_ = QStringLiteral("cannot create %1").arg(root_);
        return;
    }
    // With /tmp as the temporary directory, root_ has 28 characters and a socket name such as
    // /.s.PGSQL.23456 adds 15, so the path comes to 43.
    socket_dir_ = root_;
    const QString data = root_ + QStringLiteral("/data");

    if (::geteuid() == 0) {
        for (const char* user : {"postgres", "nobody"}) {
            if (::getpwnam(user)) {
                run_as_ = QString::fromLatin1(user);
                break;
            }
        }
        if (run_as_.isEmpty() || QStandardPaths::findExecutable(QStringLiteral("runuser")).isEmpty()) {
            problem_ = QStringLiteral("running as root, but neither a user \"postgres\" or \"nobody\" nor runuser "
                                      "is there to run the PostgreSQL server as");
            return;
        }
        QString out;
        QProcess chown;
        // root_ was made by root, so without this initdb could not create its data directory in
        // it. It has to come before the first run(), and not go through it, since run() would drop
        // to the very user that may not change the owner.
        chown.start(QStringLiteral("chown"), {run_as_, root_});
        if (!chown.waitForFinished() || chown.exitCode() != 0) {
            problem_ = QStringLiteral("chown %1 %2 failed").arg(run_as_, root_);
            return;
        }
    }

    QString out;
    // -U names the superuser that exec() logs in as. The fixed encoding and locale keep sorting
    // and text handling the same whatever the machine's own locale is, and -N skips the final sync
    // to disk, which a throwaway cluster does not need.
    if (!run({bin_dir_ + QStringLiteral("/initdb"), QStringLiteral("-D"), data, QStringLiteral("-U"), superuser(),
              QStringLiteral("--auth=trust"), QStringLiteral("-E"), QStringLiteral("UTF8"),
              QStringLiteral("--locale=C.UTF-8"), QStringLiteral("-N")},
             &out)) {
        problem_ = QStringLiteral("initdb failed:\n") + out;
        return;
    }
    // Every role logs in without a password, except the one that tests the
    // password checks.
    {
        // Replaces the rules initdb wrote. It happens before the first start, so no reload is
        // needed, and the block closes the file before the server reads it.
        QFile hba(data + QStringLiteral("/pg_hba.conf"));
        if (!hba.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            problem_ = QStringLiteral("cannot write pg_hba.conf");
            return;
        }
        // PostgreSQL uses the first line that matches, so the password role must stand above
        // "all": the other way round it would be let in by trust.
        hba.write(QStringLiteral("local all %1 scram-sha-256\nlocal all all trust\n").arg(password_role()).toUtf8());
        // Over TCP, encrypted connections only.
        if (!ssl_host_.isEmpty())
            hba.write("hostssl all all 127.0.0.1/32 trust\n");
    }
    // pg_ctl passes its -o text through a shell, so the quotes are needed to make an empty value,
    // which means no TCP address at all.
    QString listen = QStringLiteral("''");
    // Process id 50000 gives port 30000; the range is 20000 to 59999. Two servers of one process
    // get the same number, but their sockets lie in different directories.
    if (ssl_host_.isEmpty()) {
        // The port only names the socket file; no TCP port is opened.
        port_ = 20000 + int(QCoreApplication::applicationPid() % 40000);
    } else {
        port_ = free_loopback_port();
        listen = QStringLiteral("127.0.0.1");
        if (!make_certificates(&out)) {
            problem_ = QStringLiteral("openssl could not make the test certificates (install the Debian package "
                                      "\"openssl\"):\n")
                + out;
            return;
        }
        // In the configuration file, not on the command line, so that
        // set_ssl() can change it.
        QFile conf(data + QStringLiteral("/postgresql.conf"));
        // Appended, because in this file a later setting overrides an earlier one and the rest of
        // what initdb wrote has to stay.
        if (!conf.open(QIODevice::Append)) {
            problem_ = QStringLiteral("cannot write postgresql.conf");
            return;
        }
        // The full path is needed: PostgreSQL takes a relative name from its data directory, while
        // the certificates lie one level above it, in root_.
        conf.write(QStringLiteral("ssl = on\nssl_cert_file = '%1/server.crt'\nssl_key_file = '%1/server.key'\n")
                       .arg(root_)
                       .toUtf8());
    }
    // The three settings turned off give up surviving a crash in exchange for speed, which suits
    // data that is thrown away. A lasting server is shared by several programs, hence 200
    // connections instead of 40.
    const QString server_options = QStringLiteral("-k %1 -p %2 -c listen_addresses=%3 -c fsync=off "
                                                  "-c synchronous_commit=off -c full_page_writes=off "
                                                  "-c max_connections=%4")
                                       .arg(socket_dir_)
                                       .arg(port_)
                                       .arg(listen)
                                       .arg(state_file_.isEmpty() ? 40 : 200);
    // -w waits until the server accepts connections, for 60 seconds at most, which stays within
    // the two minutes of run(). So exec() can connect as soon as this returns.
    if (!run({bin_dir_ + QStringLiteral("/pg_ctl"), QStringLiteral("-D"), data, QStringLiteral("-l"),
              root_ + QStringLiteral("/server.log"), QStringLiteral("-w"), QStringLiteral("-t"), QStringLiteral("60"),
              QStringLiteral("-o"), server_options, QStringLiteral("start")},
             &out)) {
        // pg_ctl itself says little more than that the server did not start; the cause is in the
        // server's log, so both go into problem_.
        QFile log(root_ + QStringLiteral("/server.log"));
        log.open(QIODevice::ReadOnly);
        problem_ = QStringLiteral("pg_ctl start failed:\n") + out + QString::fromLocal8Bit(log.readAll());
        return;
    }
    // Has to be set before the exec() below, which refuses in any other state.
    state_ = State::Running;
    // Should this program (or, for a lasting server, the one it serves) die
    // without stopping the server, a watcher stops it and removes its directory.
    const QString pg_ctl_stop = (run_as_.isEmpty() ? QString() : QStringLiteral("runuser -u %1 -- ").arg(run_as_))
        + QStringLiteral("'%1/pg_ctl' -D '%2' -m immediate stop").arg(bin_dir_, data);
    // Its channels lead nowhere: a test run waits for every holder of a
    // test's output to close it, and the watcher may outlive the test.
    QProcess watcher;
    // kill -0 sends no signal and only tests whether the process exists, once a second. If the
    // directory has already been removed by the destructor or stop_saved(), the watcher ends
    // without doing anything. The first arg() fills %1, and the second fills the other three in
    // one pass, so a percent sign in a path is not taken for a placeholder.
    watcher.setProgram(QStringLiteral("sh"));
    watcher.setArguments({QStringLiteral("-c"),
                          QStringLiteral("while kill -0 %1 2>/dev/null; do sleep 1; done; "
                                         "if [ -d '%2' ]; then %3 >/dev/null 2>&1; rm -rf '%4'; fi")
                              .arg(watched_pid)
                              .arg(data, pg_ctl_stop, root_)});
    watcher.setStandardInputFile(QProcess::nullDevice());
    watcher.setStandardOutputFile(QProcess::nullDevice());
    watcher.setStandardErrorFile(QProcess::nullDevice());
    watcher.startDetached();
    QString error;
    if (!exec(QStringLiteral("postgres"),
              QStringLiteral("CREATE ROLE %1 LOGIN SUPERUSER PASSWORD '%2'").arg(password_role(), password()),
              &error)) {
        state_ = State::Failed;
        problem_ = QStringLiteral("cannot create the password role: ") + error;
    }
}

// The order matters: databases are dropped while the connections still work, then the connections
// go, then the server is stopped, and its directory is deleted last.
LocalPgServer::~LocalPgServer()
{
    if (state_ == State::Running) {
        // made_ is filled only for an attached server. FORCE ends sessions still open on the
        // database, which would otherwise make the drop fail.
        for (const QString& name : std::as_const(made_))
            exec(QStringLiteral("postgres"), QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(name));
        // exec() names its connections after the database alone. Left registered, they would be
        // picked up by a later object in this process, although they lead to this server.
        for (const QString& name : QSqlDatabase::connectionNames()) {
            if (name.startsWith(QLatin1String("local-pg-admin")))
                QSqlDatabase::removeDatabase(name);
        }
    }
    // A server that others use, or that outlives this program, is left running.
    if (attached_ || !state_file_.isEmpty())
        return;
    if (state_ == State::Running) {
        // An immediate stop skips the closing checkpoint, whose work would be lost anyway as the
        // directory goes next.
        run({bin_dir_ + QStringLiteral("/pg_ctl"), QStringLiteral("-D"), root_ + QStringLiteral("/data"),
             QStringLiteral("-m"), QStringLiteral("immediate"), QStringLiteral("stop")},
            nullptr);
    }
    // root_ is empty when start() gave up before naming a directory; QDir would then mean the
    // current one.
    if (!root_.isEmpty())
        QDir(root_).removeRecursively();
}

// One connection per database is opened on first use and kept, under a name that scalar() relies
// on too. PostgreSQL will not copy a template while someone is connected to it, and this kept
// connection counts.
bool LocalPgServer::exec(const QString& database, const QString& sql, QString* error)
{
    if (state_ != State::Running) {
        if (error)
            *error = problem_;
        return false;
    }
    const QString name = QStringLiteral("local-pg-admin-") + database;
    QSqlDatabase db = QSqlDatabase::contains(name) ? QSqlDatabase::database(name)
                                                   : QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
    // A connection that failed to open earlier is still registered, so it is set up and tried
    // again here.
    if (!db.isOpen()) {
        db.setHostName(socket_dir_);
        db.setPort(port_);
        db.setDatabaseName(database);
        db.setUserName(superuser());
        // Keeps notices out of the output, such as the one that DROP DATABASE IF EXISTS gives for
        // a database that is not there.
        db.setConnectOptions(QStringLiteral("options='-c client_min_messages=warning'"));
        if (!db.open()) {
            if (error)
                *error = db.lastError().text();
            return false;
        }
    }
    QSqlQuery q(db);
    if (!q.exec(sql)) {
        if (error)
            *error = q.lastError().text();
        return false;
    }
    return true;
}

// The SELECT 1 makes exec() open the connection, or confirm it, before the query uses it by name.
// A failure and a result without rows both give an invalid QVariant, with no error text.
QVariant LocalPgServer::scalar(const QString& database, const QString& sql)
{
    if (!exec(database, QStringLiteral("SELECT 1")))
        return {};
    QSqlQuery q(QSqlDatabase::database(QStringLiteral("local-pg-admin-") + database));
    if (!q.exec(sql) || !q.next())
        return {};
    return q.value(0);
}

// The names run t1, t2 on a server of one's own, and t4321_1, t4321_2 for process 4321 on an
// attached one. The options come back even when the database could not be made; that shows as a
// warning here and as an error once someone connects.
StoreOptions LocalPgServer::create_database()
{
    StoreOptions o;
    o.driver = StoreOptions::Driver::Postgres;
    o.host = socket_dir_;
    o.port = port_;
    o.user = superuser();
    // On a server shared by programs running at once, each names its own.
    o.name = attached_ ? QStringLiteral("t%1_%2").arg(QCoreApplication::applicationPid()).arg(++databases_)
                       : QStringLiteral("t%1").arg(++databases_);
    QString error;
    QString from = template_.isEmpty() ? QString() : QStringLiteral(" TEMPLATE ") + template_;
    // A server from version 15 on copies the template through its write-ahead
    // log unless told to copy its files: the files are a third of the time,
    // and the database is dropped the quicker for it too.
    if (file_copy_ < 0) {
        // Asked once and kept in file_copy_. Version 15.4 reports 150004 and gets the clause,
        // 14.11 reports 140011 and does not. A failed query converts to 0, which leaves the clause
        // out, as an older server would reject it.
        const QVariant version = scalar(QStringLiteral("postgres"), QStringLiteral("SHOW server_version_num"));
        file_copy_ = version.toInt() >= 150000 ? 1 : 0;
    }
    if (file_copy_ == 1)
        from += QStringLiteral(" STRATEGY FILE_COPY");
    // With a template "base" on version 15 the statement reads CREATE DATABASE t3 TEMPLATE base
    // STRATEGY FILE_COPY. Only databases really made on an attached server are noted for dropping;
    // those of an own server vanish with its directory.
    if (!exec(QStringLiteral("postgres"), QStringLiteral("CREATE DATABASE %1%2").arg(o.name, from), &error))
        qWarning("CREATE DATABASE %s failed: %s", qPrintable(o.name), qPrintable(error));
    else if (attached_)
        made_ << o.name;
    return o;
}

}  // namespace orvenna
