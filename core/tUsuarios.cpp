/*
 * Signs a user in and out of the company database and holds that session's rights, filters and
 * payroll periods in one shared object. USUARIO_OPEN clears the previous session, loads the user's
 * row and what depends on it, writes a session row and then sets m_open, which the record locks
 * require. Permission, menu and period questions are answered from the loaded fields, while locks
 * and passwords go to the database. Session row and record locks share [USUARIOS LOCKS]: an empty
 * LOCK marks the session row. USUARIO_CLOSE removes both kinds and clears the fields.
 */
#include "core/tUsuarios.h"

#include "core/Db.h"
#include "core/FiltroEmpleados.h"
#include "core/Globales.h"
#include "core/Insta.h"
#include "core/MsgBox.h"
#include "core/Presencia.h"
#include "core/RutinasAsistencia.h"
#include "core/Schema.h"
#include "core/Secrets.h"
#include "core/SqlEjecuta.h"
#include "core/tConfigEmpresa.h"
#include "core/Sql.h"

#include <QDate>
#include <QDateTime>
#include <QRegularExpression>
#include <QSysInfo>

#include <vector>

namespace {
const QString kModUsuarios = QStringLiteral("tUsuarios");
std::function<void()> g_modificaMenu;
std::function<void()> g_recarga;
// Built on first use, so a callback can be registered even while other files' static objects are
// still being constructed.
std::vector<std::function<void()>>& alTerminar()
{
    static std::vector<std::function<void()>> lista;
    return lista;
}

// Opens a read on the company connection, asking the error reporter on failure.
bool openRetry(nConnection& c, const QString& sql, const QVariantList& params, nRecordset& rs,
               const QString& routine, bool show = true)
{
    rs = kv::sql::abrir(c, sql, params, kv::sql::Donde(kModUsuarios, routine, QString(), show));
    return rs.ok();
}

// True when the statement ran, even if it touched no row: deleting a lock that is already gone is
// a success.
bool execRetry(nConnection& c, const QString& sql, const QVariantList& params, const QString& routine)
{
    return kv::sql::ejecutar(c, sql, params, kv::sql::Donde(kModUsuarios, routine)) >= 0;
}

bool validTipo(int tipo)
{
    return tipo >= 1 && tipo <= tUsuarios::kTiposNomina;
}

// A subscript outside the period table goes to the reporter, as any other failure.
void outOfRange(const QString& routine)
{
    Globales::raiseErr(Globales::ErrClass::Other, 9, QStringLiteral("Subíndice fuera del intervalo"), kModUsuarios);
    ManejaError(kModUsuarios, routine, QString(), false);
}
} // namespace

tUsuarios& Usuario()
{
    static tUsuarios user;
    return user;
}

void tUsuarios::setModificaMenuHook(std::function<void()> hook)
{
    g_modificaMenu = std::move(hook);
}

// The hook runs as the last step of USUARIO_OPEN, for user 0 too, once the company settings are
// loaded. A later call replaces the hook, whereas alTerminarSesion adds to a list.
void tUsuarios::setRecargaHook(std::function<void()> hook)
{
    g_recarga = std::move(hook);
}

void tUsuarios::alTerminarSesion(std::function<void()> olvida)
{
    // An empty function is dropped here because calling it in limpiar would throw. Entries stay
    // for the life of the program, so one registration serves the sessions that follow.
    if (olvida) alTerminar().push_back(std::move(olvida));
}

// Runs at the start of a sign-in as well as at sign-out, so the callbacks must cope with nobody
// being signed in. They run first, while USER_ID and the other fields still describe the session
// that ends. ComputerName is kept, since it belongs to the workstation and not to the user.
void tUsuarios::limpiar()
{
    // Whatever was kept for the session that ends goes with it.
    for (const auto& olvida : alTerminar()) olvida();
    USER_ID = 0;
    TIPO = 0;
    NOMBRE.clear();
    PERMISOS.clear();
    NOMINA_FILTRO.clear();
    swNominaFiltro = false;
    PERMISOS_FILTRO.clear();
    ULTIMO_EMPLEADO = 0;
    AplicaPermisosEnGeneral = false;
    CONCAUMENTA = false;
    m_open = false;
    m_bloqueado = 0;
    m_permisosSupervisores.clear();
    m_menusNegados.clear();
    m_nombres.clear();
    m_maxUserId = 0;
    m_ip.fill(0);
    m_year.fill(0);
    m_ipMax.fill(0);
}

// User 0 is not a sign-in: it loads the installation data and settings and leaves the session
// fields alone. For other users, a failure after limpiar returns false with m_open still off, so
// BloqueaRegistro and LiberaRegistro refuse to act even though some fields are already filled.
bool tUsuarios::USUARIO_OPEN(int userId)
{
    nConnection& c = kv::cnn();
    // Together with the user number this name identifies the session's rows in [USUARIOS LOCKS],
    // so it must not change between sign-in and sign-out. A name set beforehand is respected.
    if (ComputerName.isEmpty()) ComputerName = QSysInfo::machineHostName();
    // On the server the session carries the workstation's name, so the connected-users list can
    // tell a live workstation from a sign-in row left by one that crashed.
    if (c.provider() == nProviderPostgres)
        c.execute(QStringLiteral("SET application_name = ") + Sql::quote(ComputerName.left(kNombreSesion)));
    if (userId == 0) {
        Insta::Leer(c);
        ConfigEmpresa().Leer();
        if (g_recarga) g_recarga();
        return true;
    }
    // Must come before the reads: the denied menus and user names are added to their containers,
    // and leftovers of the last session would mix with them.
    limpiar();
    {
        // The user's row is read and its statement ended before anything is written: a statement
        // still open keeps its read snapshot, and the writes below would fail once another
        // workstation committed in between.
        nRecordset rs;
        const QString sql = QStringLiteral("SELECT * FROM [USUARIOS DERECHOS] WHERE USUARIO_ID = ?");
        if (!openRetry(c, sql, {userId}, rs, QStringLiteral("USUARIO_OPEN"))) return false;
        if (rs.eof()) return false;

        USER_ID = qint16(rs.toLong(QStringLiteral("USUARIO_ID")));
        NOMBRE = rs.text(QStringLiteral("NOMBRE")).trimmed();
        TIPO = qint16(rs.toLong(QStringLiteral("TIPO")));
        // Not trimmed, unlike the fields around it: Permiso reads it by position, and losing a
        // leading blank would shift the permissions by one.
        PERMISOS = rs.text(QStringLiteral("PERMISOS"));
        NOMINA_FILTRO = rs.text(QStringLiteral("NOMINA_FILTRO")).trimmed();
        // Any filter that names a payroll type restricts the user ("1" alone included).
        swNominaFiltro = NOMINA_FILTRO.contains(QRegularExpression(QStringLiteral("[0-9]")));
        // A text without digits, such as ",", names no payroll type, so it is emptied and Acceso
        // then lets the user into all payrolls.
        if (!swNominaFiltro) NOMINA_FILTRO.clear();
        PERMISOS_FILTRO = rs.text(QStringLiteral("PERMISO_FILTRO")).trimmed();
        setIPDATA(rs.text(QStringLiteral("IPDATA")));
        m_bloqueado = qint32(rs.toLong(QStringLiteral("USUARIOBLOCK")));
        // Blank pieces are skipped and the rest normalised as MenuPermitido does with its
        // argument: " a1 | |b2" gives A1 and B2.
        for (const QString& id : rs.text(QStringLiteral("MENUS")).split(QLatin1Char('|'), Qt::SkipEmptyParts))
            if (!id.trimmed().isEmpty()) m_menusNegados << id.trimmed().toUpper();
    }

    // The names are required, so a failed read ends the sign-in. The three reads after it are not:
    // on failure CONCAUMENTA stays false, the missing period maxima stay 0, and a restricted
    // supervisor gets the filter that matches no employee.
    if (!leerNombres(c)) return false;
    {
        nRecordset r;
        const QString q = QStringLiteral("SELECT VALOR FROM REGISTRO WHERE USUARIO = 0 AND CLAVE = 'CONCAUMENTA'");
        if (openRetry(c, q, {}, r, QStringLiteral("USUARIO_OPEN")) && !r.eof())
            CONCAUMENTA = r.text(QStringLiteral("VALOR")).trimmed() == QLatin1String("1");
    }
    leerPeriodosMaximos(c);
    leerSupervisores(c);

    // A new session of this user on this workstation replaces whatever an earlier one left: its
    // record locks go, and its session row is written in one statement, so that two sign-ins of
    // the same user on the same workstation at once both succeed (no gap between removing the
    // old row and adding the new one).
    // A company too busy for the first statement is said once: the sign-in stops there.
    const QVariantList who{int(USER_ID), ComputerName};
    // The test LOCK <> '' spares the session row, which the INSERT then creates or refreshes with
    // the current time. ON CONFLICT needs a unique key over exactly USUARIO_ID, COMPUTER_ID and
    // LOCK. If the DELETE fails, the INSERT is not tried.
    if (!execRetry(c, QStringLiteral("DELETE FROM [USUARIOS LOCKS] WHERE USUARIO_ID = ? AND COMPUTER_ID = ? AND LOCK <> ''"), who,
                   QStringLiteral("USUARIO_OPEN"))
        || !execRetry(c,
                      QStringLiteral("INSERT INTO [USUARIOS LOCKS] (USUARIO_ID, COMPUTER_ID, Fecha, LOCK) VALUES (?, ?, ?, '') "
                                     "ON CONFLICT (USUARIO_ID, COMPUTER_ID, LOCK) DO UPDATE SET Fecha = excluded.Fecha"),
                      {int(USER_ID), ComputerName, QDateTime::currentDateTime()}, QStringLiteral("USUARIO_OPEN")))
        return false;
    // Set once the session row is written; from here on record locks can be taken and
    // USUARIO_CLOSE has rows to remove.
    m_open = true;
    kv::cambiaPresencia(kv::quienSoy(NOMBRE));
    ConfigEmpresa().Leer();
    if (g_recarga) g_recarga();
    return true;
}

// The DELETE has no condition on LOCK, so the session row and the record locks left go together.
// It needs USER_ID and therefore runs before limpiar, which clears the fields even when no session
// was open or the connection is closed.
void tUsuarios::USUARIO_CLOSE()
{
    nConnection& c = kv::cnn();
    if (m_open && c.isOpen()) {
        execRetry(c, QStringLiteral("DELETE FROM [USUARIOS LOCKS] WHERE USUARIO_ID = ? AND COMPUTER_ID = ?"),
                  {int(USER_ID), ComputerName}, QStringLiteral("USUARIO_CLOSE"));
        kv::cambiaPresencia(kv::quienSoy());
    }
    limpiar();
}

// Fills the names and the highest user number together, because USER_NAME takes that number as its
// upper bound.
bool tUsuarios::leerNombres(nConnection& c)
{
    nRecordset rs;
    if (!openRetry(c, QStringLiteral("SELECT USUARIO_ID, NOMBRE FROM [USUARIOS DERECHOS] ORDER BY USUARIO_ID"), {}, rs,
                   QStringLiteral("USUARIO_OPEN")))
        return false;
    for (; !rs.eof(); rs.moveNext()) {
        const int id = int(rs.toLong(QStringLiteral("USUARIO_ID")));
        m_nombres.insert(id, rs.text(QStringLiteral("NOMBRE")).trimmed());
        m_maxUserId = std::max(m_maxUserId, id);
    }
    return true;
}

// Without the table the maxima keep the 0 set by limpiar. A failed read ends the loop, which
// leaves that payroll type and the later ones at 0.
void tUsuarios::leerPeriodosMaximos(nConnection& c)
{
    if (!kv::schema::catalogue().tableExists(c, QStringLiteral("CATALOGO PERIODOS"))) return;
    // The catalogue holds the periods of the payroll year in course (closed years are in
    // [HISTORICO DE PERIODOS]), so it has no year of its own to select by.
    for (int t = 1; t <= kTiposNomina; ++t) {
        nRecordset rs;
        if (!openRetry(c, QStringLiteral("SELECT MAX(IPNO) AS M FROM [CATALOGO PERIODOS] WHERE IPTIPO = ?"), {t}, rs,
                       QStringLiteral("IPNOMAX"), false))
            return;
        m_ipMax[t] = rs.eof() ? 0 : qint16(rs.toLong(QStringLiteral("M")));
    }
}

// Departments whose supervisor marks ("S" at the user's number in CSUPERVI) name the user.
void tUsuarios::leerSupervisores(nConnection& c)
{
    m_permisosSupervisores.clear();
    AplicaPermisosEnGeneral = false;
    // The department filter applies to users of type 1 except user 1; the others leave here with
    // no filter and the flag off. TIPO and USER_ID must be loaded before this runs.
    if (TIPO != 1 || USER_ID == 1) return;
    QStringList parts;
    nRecordset rs;
    const QString sql = QStringLiteral("SELECT CCTO_ID, CSUPERVI FROM [CATALOGO CENTROS DE COSTOS] WHERE NIVEL >= 2 ORDER BY CCTO_ID");
    if (kv::schema::catalogue().tableExists(c, QStringLiteral("CATALOGO CENTROS DE COSTOS"))
        && openRetry(c, sql, {}, rs, QStringLiteral("PermisosSupevisores"))) {
        for (; !rs.eof(); rs.moveNext()) {
            const QString marks = rs.text(QStringLiteral("CSUPERVI"));
            // User numbers count from 1 and string positions from 0. User 3 is named by "NNS",
            // whose position 2 holds the S, but not by "NS", which is too short.
            if (USER_ID < 1 || USER_ID > marks.size() || marks.at(USER_ID - 1).toUpper() != QLatin1Char('S')) continue;
            const QString key = rs.text(QStringLiteral("CCTO_ID"));
            const QString dep = RutinasAsistencia::GetCuenta(key, 2);
            if (dep.trimmed().isEmpty()) continue;
            // Converting to numbers drops leading zeros and keeps the SQL free of quoting: parts
            // "001" and "020" give (NCCTO = 1 AND NDEP = 20). The same pair may appear twice,
            // which changes nothing in a list joined by OR.
            parts << QStringLiteral("(NCCTO = %1 AND NDEP = %2)")
                         .arg(RutinasAsistencia::GetCuenta(key, 1).trimmed().toLong())
                         .arg(dep.trimmed().toLong());
        }
    }
    // A supervisor with no department sees no employee.
    m_permisosSupervisores = parts.isEmpty() ? QStringLiteral("(1 = 0)") : QLatin1Char('(') + parts.join(QStringLiteral(" OR ")) + QLatin1Char(')');
    // Set on this path even when the table is missing or its read failed, so the flag goes with a
    // filter that is not empty, if need be (1 = 0).
    AplicaPermisosEnGeneral = true;
}

// Position n counts from 1, and an N is what denies. With "SNS", Permiso(2) is false while
// Permiso(3) is true, and so is Permiso(4), since a position outside the text is granted.
bool tUsuarios::Permiso(int n) const
{
    if (n < 1 || n > PERMISOS.size()) return true;
    return PERMISOS.at(n - 1).toUpper() != QLatin1Char('N');
}

bool tUsuarios::MenuPermitido(const QString& programId) const
{
    return !m_menusNegados.contains(programId.trimmed().toUpper());
}

bool tUsuarios::Acceso(double nomina) const
{
    return !swNominaFiltro || Sql::ChecarSeleccion(nomina, NOMINA_FILTRO);
}

// The column is PERMISO_FILTRO, although the member loaded from it is PERMISOS_FILTRO.
const char* tUsuarios::columnaFiltro(Filtro f)
{
    return f == FiltroNominas ? "NOMINA_FILTRO" : "PERMISO_FILTRO";
}

QString tUsuarios::nombreFiltro(Filtro f, int userId, const QString& nombre)
{
    return QStringLiteral("\"Filtro de ") + (f == FiltroNominas ? QStringLiteral("nóminas") : QStringLiteral("permisos"))
           + QStringLiteral("\" del usuario ") + QString::number(userId) + QLatin1Char(' ') + nombre.trimmed() + QStringLiteral(" (")
           + QString::fromLatin1(columnaFiltro(f)) + QLatin1Char(')');
}

// Returns the first problem found, payroll filter before permission filter, or an empty text when
// neither has one. The payroll filter is checked as held in memory, already emptied if it had no
// digits.
QString tUsuarios::filtroIlegible() const
{
    QString m = kv::FiltroEmpleados::revisaGuardada(nombreFiltro(FiltroNominas, USER_ID, NOMBRE), NOMINA_FILTRO);
    if (!m.isEmpty()) return m + QStringLiteral(" Mientras no se corrija, el usuario no ve empleados de ninguna nómina.");
    m = kv::FiltroEmpleados::revisaGuardada(nombreFiltro(FiltroPermisos, USER_ID, NOMBRE), PERMISOS_FILTRO);
    if (!m.isEmpty()) return m + QStringLiteral(" Mientras no se corrija, el usuario no puede capturar ningún permiso.");
    return QString();
}

// -1 stands for the signed-in user. With users 1, 2 and 7 loaded, 5 lies within bounds and gives
// an empty name without an error, while 8 is reported as out of range.
QString tUsuarios::USER_NAME(int userId) const
{
    if (userId == -1) return NOMBRE;
    if (userId < 0 || userId > m_maxUserId) {
        Globales::raiseErr(Globales::ErrClass::Other, 9, QStringLiteral("Subíndice fuera del intervalo"), kModUsuarios);
        ManejaError(kModUsuarios, QStringLiteral("USER_NAME"), QString(), false);
        return QString();
    }
    return m_nombres.value(userId);
}

// Builds a condition on the employee's three supervisor columns, separate from the department
// filter of leerSupervisores. Users of other types get an empty text, meaning no condition.
QString tUsuarios::PermisosSupevisoresEmpleados() const
{
    if (TIPO != 1) return QString();
    const QString id = QString::number(USER_ID);
    return QStringLiteral("(NSUP1 = ") + id + QStringLiteral(" OR NSUP2 = ") + id + QStringLiteral(" OR NSUP3 = ") + id
           + QLatin1Char(')');
}

// The argument works both ways. If the stored number is 120, passing 120 returns true and 121
// false, while passing 0 sets the caller's variable to 120 and returns false. A stored 0 blocks
// nobody.
bool tUsuarios::EmpleadoBloqueado(qint32& employee) const
{
    if (employee == 0) {
        employee = m_bloqueado;
        return false;
    }
    return m_bloqueado != 0 && employee == m_bloqueado;
}

qint16 tUsuarios::NOMINA_IPNO(int tipo) const
{
    if (!validTipo(tipo)) {
        outOfRange(QStringLiteral("NOMINA_IPNO"));
        return 0;
    }
    return m_ip[tipo];
}

// Changes memory alone; the new period reaches the user's row when Update is called. The same
// holds for SET_IPYEAR.
void tUsuarios::SET_IPNO(int tipo, int value)
{
    if (!validTipo(tipo)) return outOfRange(QStringLiteral("SET_IPNO"));
    m_ip[tipo] = qint16(value);
}

qint16 tUsuarios::NOMINA_IPYEAR(int tipo) const
{
    if (!validTipo(tipo)) {
        outOfRange(QStringLiteral("NOMINA_IPYEAR"));
        return 0;
    }
    return m_year[tipo];
}

void tUsuarios::SET_IPYEAR(int tipo, int value)
{
    if (!validTipo(tipo)) return outOfRange(QStringLiteral("SET_IPYEAR"));
    m_year[tipo] = qint16(value);
}

// A 0 can mean that the type is out of range, that the catalogue is missing or that its read
// failed.
qint16 tUsuarios::IPNOMAX(int tipo) const
{
    if (!validTipo(tipo)) {
        outOfRange(QStringLiteral("IPNOMAX"));
        return 0;
    }
    return m_ipMax[tipo];
}

// Fixed-width text: seven two-digit periods, for indexes 0 to 6, then a four-digit year per
// payroll type from 1. The bounds protect the widths: a period of 120 is written as 99 and a
// negative one as 00, because a third digit would shift what follows.
QString tUsuarios::IPDATA() const
{
    QString s;
    for (int i = 0; i < 7; ++i) s += QStringLiteral("%1").arg(qBound(0, int(m_ip[i]), 99), 2, 10, QLatin1Char('0'));
    for (int t = 1; t <= kTiposNomina; ++t) s += QStringLiteral("%1").arg(qBound(0, int(m_year[t]), 9999), 4, 10, QLatin1Char('0'));
    return s;
}

// Reads the layout IPDATA writes, so the two must change together: the years start at 14, after
// seven periods of two characters, and type 2 has its year at 18. A short or empty text is
// accepted, the missing parts reading as 0.
void tUsuarios::setIPDATA(const QString& data)
{
    m_ip.fill(0);
    m_year.fill(0);
    for (int i = 0; i < 7; ++i) m_ip[i] = qint16(data.mid(i * 2, 2).trimmed().toInt());
    for (int t = 1; t <= kTiposNomina; ++t) m_year[t] = qint16(data.mid(14 + (t - 1) * 4, 4).trimmed().toInt());
}

void tUsuarios::Update()
{
    nConnection& c = kv::cnn();
    if (USER_ID <= 0 || !c.isOpen()) return;
    c.execute(QStringLiteral("UPDATE [USUARIOS DERECHOS] SET IPDATA = ") + Sql::quote(IPDATA())
              + QStringLiteral(" WHERE USUARIO_ID = ") + QString::number(USER_ID));
}

// Taking a lock this session already holds succeeds without a second row. The same user on another
// workstation counts as a different holder. An empty name is refused because it is the mark of the
// session row. The holder text is filled just when someone else has the lock, so a false with it
// untouched means no session or a database failure.
bool tUsuarios::BloqueaRegistro(const QString& lock, QString* holder)
{
    nConnection& c = kv::cnn();
    if (lock.isEmpty() || !m_open) return false;
    nRecordset rs;
    // The LEFT JOIN keeps a lock visible when its user is no longer in [USUARIOS DERECHOS]; an
    // inner join would make that record look free.
    const QString sql = QStringLiteral(
        "SELECT UL.USUARIO_ID, UL.COMPUTER_ID, UD.NOMBRE FROM [USUARIOS LOCKS] AS UL "
        "LEFT JOIN [USUARIOS DERECHOS] AS UD ON UD.USUARIO_ID = UL.USUARIO_ID WHERE UL.LOCK = ?");
    if (!openRetry(c, sql, {lock}, rs, QStringLiteral("BloqueaRegistro"))) return false;
    for (; !rs.eof(); rs.moveNext()) {
        const int id = int(rs.toLong(QStringLiteral("USUARIO_ID")));
        const QString computer = rs.text(QStringLiteral("COMPUTER_ID"));
        if (id == USER_ID && computer == ComputerName) return true;
        if (holder) *holder = rs.text(QStringLiteral("NOMBRE")).trimmed() + QStringLiteral(" (") + computer + QLatin1Char(')');
        return false;
    }
    return execRetry(c, QStringLiteral("INSERT INTO [USUARIOS LOCKS] (USUARIO_ID, COMPUTER_ID, Fecha, LOCK) VALUES (?, ?, ?, ?)"),
                     {int(USER_ID), ComputerName, QDateTime::currentDateTime(), lock}, QStringLiteral("BloqueaRegistro"));
}

// User and workstation are part of the condition, so a lock held by another session is left in
// place. An empty name would match the session row and is refused.
void tUsuarios::LiberaRegistro(const QString& lock)
{
    nConnection& c = kv::cnn();
    if (lock.isEmpty() || !m_open || !c.isOpen()) return;
    execRetry(c, QStringLiteral("DELETE FROM [USUARIOS LOCKS] WHERE USUARIO_ID = ? AND COMPUTER_ID = ? AND LOCK = ?"),
              {int(USER_ID), ComputerName, lock}, QStringLiteral("LiberaRegistro"));
}

void tUsuarios::ModificaMenu()
{
    if (g_modificaMenu) g_modificaMenu();
}

namespace {
// An empty result covers a failed read, an unknown user and an empty pass column alike; callers
// cannot tell these apart.
QString storedHash(int userId)
{
    nConnection& c = kv::cnn();
    nRecordset rs;
    if (!openRetry(c, QStringLiteral("SELECT pass FROM [USUARIOS DERECHOS] WHERE USUARIO_ID = ?"), {userId}, rs,
                   QStringLiteral("VerificaClave")) || rs.eof())
        return QString();
    return rs.text(QStringLiteral("pass")).trimmed();
}
} // namespace

bool tUsuarios::TieneClave(int userId)
{
    return !storedHash(userId).isEmpty();
}

// Takes the user number as an argument and reads the table afresh, so it needs no open session and
// sees a password just changed on another workstation.
bool tUsuarios::VerificaClave(int userId, const QString& typed)
{
    const QString hash = storedHash(userId);
    // A user without a hash (or with a value that is not one) cannot be verified: refuse.
    if (hash.isEmpty() || !Secrets::isPasswordHash(hash)) return false;
    return Secrets::verifyPassword(typed, hash);
}

bool tUsuarios::GuardaClave(int userId, const QString& password)
{
    const QString hash = Secrets::hashPassword(password);
    // An empty hash stops here, before the UPDATE, so the password already stored stays in force.
    if (hash.isEmpty()) return false;
    return execRetry(kv::cnn(), QStringLiteral("UPDATE [USUARIOS DERECHOS] SET pass = ? WHERE USUARIO_ID = ?"), {hash, userId},
                     QStringLiteral("GuardaClave"));
}
