/*
 * Builds benchmark and demo companies: it opens a database, creates the registered tables, writes
 * catalogues and employees, generates clock punches and feeds them to the placement code. Employee
 * data comes from small arithmetic rules on the employee number and from generators seeded with
 * the company's seed, so catalogues, rest days and punches agree without being stored anywhere
 * else. The functions that write go through the company connection, which preparaBase sets and
 * cierraBase clears. Catalogues must exist before personal data, captures or punches are written,
 * and the settings object is re-read after its values change. cargaDemo runs that sequence for the
 * demo company.
 */
#include "GeneradorEmpresa.h"

#include "controls/nText.h"

#include "core/Db.h"
#include "core/Globales.h"
#include "core/Registro.h"
#include "core/RegistroCore.h"
#include "core/Sql.h"
#include "core/tConfigEmpresa.h"
#include "core/tSqlMake.h"
#include "engine/DiasFestivos.h"
#include "engine/RegistroEngine.h"
#include "engine/Turnos.h"
#include "engine/clsChecadas.h"

#include <QCoreApplication>
#include <QHash>
#include <QSet>
#include <random>
#include <tuple>
#include <vector>

namespace kvbench {

// SQLite returns at once and leaves *creado as it was. Postgres takes its connection string from
// the environment, and an unset variable makes the function return false. The new schema becomes
// the search path, so unqualified table names created later land inside it and dropping that
// schema removes them all.
bool abreBase(nConnection& c, int provider, const QString& archivo, const QString& schema, QString* creado)
{
    if (provider == nProviderSqlite) return c.openSqlite(archivo);
    const QString conn = qEnvironmentVariable("KRONVALE_TEST_PG");
    // The schema name is handed back before the connection is tried, so a filled name does not
    // prove that the schema exists; the return value tells that.
    if (creado) *creado = schema;
    return !conn.isEmpty() && c.openPostgres(conn) && c.execute(QStringLiteral("CREATE SCHEMA ") + schema) >= 0
           && c.execute(QStringLiteral("SET search_path TO ") + schema) >= 0;
}

bool preparaBase(BaseBench& b, int provider, const QString& carpeta, const QString& nombre, int empleados,
                 const std::function<void(kv::Registro&)>& registra)
{
    Empresa emp;
    emp.empleados = empleados;
    return preparaBase(b, provider, carpeta, nombre, emp, registra);
}

// Each stage needs the one before it: tables come from what the registrars put in r, and the
// catalogues are written through kv::cnn(), which has to point at this database by then. The
// optional registra call comes after core and engine and before createAll, so the tables it adds
// are created too. b.ok ends up telling whether the catalogues were written.
bool preparaBase(BaseBench& b, int provider, const QString& carpeta, const QString& nombre, const Empresa& emp,
                 const std::function<void(kv::Registro&)>& registra)
{
    b.provider = provider;
    // The process id in the schema name keeps two runs on the same Postgres server apart. For
    // SQLite the name is not used and a file called nombre.db in carpeta is opened instead.
    b.ok = abreBase(b.cnn, provider, carpeta + QLatin1Char('/') + nombre + QStringLiteral(".db"),
                    QStringLiteral("kvbench_%1_%2").arg(nombre).arg(QCoreApplication::applicationPid()), &b.schema);
    if (!b.ok) return false;
    kv::Registro r;
    kv::core::registrar(r);
    kv::engine::registrar(r);
    if (registra) registra(r);
    b.ok = r.tablas().createAll(b.cnn);
    if (!b.ok) return false;
    // The address of b.cnn is what gets registered, so b must neither move nor be destroyed before
    // cierraBase clears it.
    kv::setCompanyConnection(&b.cnn);
    b.ok = escribeCatalogos(emp);
    ConfigEmpresa().Leer(true);
    return b.ok;
}

// The company connection is detached first, so that kv::cnn() no longer leads to a database about
// to go away. Only a Postgres base that was fully prepared has its schema dropped; a SQLite file
// stays on disk.
void cierraBase(BaseBench& b)
{
    kv::setCompanyConnection(nullptr);
    if (b.provider == nProviderPostgres && b.ok) b.cnn.execute(QStringLiteral("DROP SCHEMA ") + b.schema + QStringLiteral(" CASCADE"));
}

// Gives everyone the labour class in clase, one of three hire dates by NTRAB % 3, and an opening
// balance of 7.5. clase is pasted into the SQL as it stands, so it must be a valid SQL value. The
// vacation table in IPVDIAS1 uses cells ten characters wide, the same width escribePersonal
// writes, so its inner spaces matter.
bool escribeVacaciones(nConnection& c, const QString& clase)
{
    return c.execute(QStringLiteral("UPDATE [CATALOGO EMPLEADOS] SET NCL = ") + clase
                     + QStringLiteral(", NEMPFECA = CASE WHEN NTRAB % 3 = 0 THEN ") + Sql::sqlDate(QDate(2015, 4, 1))
                     + QStringLiteral(" WHEN NTRAB % 3 = 1 THEN ") + Sql::sqlDate(QDate(2023, 11, 1)) + QStringLiteral(" ELSE ")
                     + Sql::sqlDate(QDate(2020, 5, 1)) + QStringLiteral(" END"))
               >= 0
           && c.execute(QStringLiteral("INSERT INTO [INSTALACION DE CLASES LABORALES] (IDCLASE, ICLNOM, IPVDIAS1) VALUES "
                                       "(1, 'Planta', '12,25     14,25     16,25     18,25     20,25')"))
                  >= 0
           && c.execute(QStringLiteral("INSERT INTO [Vacaciones Saldos] (ATRAB, AIMPO, AUNSA) SELECT NTRAB, 7.5, 0 FROM [CATALOGO EMPLEADOS]"))
                  >= 0;
}

int empleadosDeBench(int porDefecto)
{
    // The Qt call gives 0 for an unset or non-numeric variable, so those cases, and negative
    // numbers, fall back to porDefecto.
    const int n = qEnvironmentVariableIntValue("KV_BENCH_EMPLEADOS");
    return n > 0 ? n : porDefecto;
}

namespace {

// One shift with its times as HHMM integers. A cs of 0 means a shift without a meal, and s below e
// means that the shift ends on the next day. clave must equal the position in kTurnos plus one,
// because the code looks shifts up with turnoDe(emp) - 1.
struct TurnoDemo {
    int clave;
    const char* nombre;
    int e, s, cs, ce; // HHMM
    bool finDeSemana;
};
// Day shift with a meal, morning, afternoon and night shifts.
const TurnoDemo kTurnos[] = {
    {1, "Administrativo", 800, 1700, 1400, 1500, false},
    {2, "Matutino", 600, 1400, 0, 0, true},
    {3, "Vespertino", 1400, 2200, 0, 0, true},
    {4, "Nocturno", 2200, 600, 0, 0, true},
};

bool ejecuta(tSqlMake& m)
{
    return m.Execute() >= 0;
}

bool ajuste(const char* id, const QString& valor)
{
    // Through the settings object: a company that already holds the setting gets it updated.
    return ConfigEmpresa().Grabar(QString::fromLatin1(id), valor);
}

// A weekday as the shift catalogue writes it: four-digit times, a time the day has not left empty.
QString horario(const TurnoDemo& t, int dia)
{
    // dia runs from 1 for Monday to 7 for Sunday. Shifts marked finDeSemana get hours on Sunday as
    // well; that Sunday is free comes from the employee's rest mask, not from the shift.
    const bool trabaja = dia < 6 || t.finDeSemana;
    // 800 becomes "0800". Zero stands for no time, so a shift starting or ending exactly at
    // midnight could not be written as 0 here.
    const auto hora = [trabaja](int hhmm) {
        return trabaja && hhmm > 0 ? QStringLiteral("%1").arg(hhmm, 4, 10, QLatin1Char('0')) : QString();
    };
    return Turnos::horario(hora(t.e), hora(t.s), hora(t.cs), hora(t.ce));
}

// The shift catalogue's type (1 "Matutino", 2 "Vespertino", 3 "Nocturno") by the hour the shift begins.
int tipoTurno(const TurnoDemo& t)
{
    // The night range wraps around midnight and so is tested first: 2200 gives 3, while 600 passes
    // on and gives 1 and 1400 gives 2.
    if (t.e >= 2000 || t.e < 500) return 3;
    return t.e >= 1200 ? 2 : 1;
}

QString u8(const char* s)
{
    return QString::fromUtf8(s);
}

// Cost centres with their three departments; beyond the list the names take a number.
const struct {
    const char* centro;
    const char* deptos[3];
} kCentros[] = {
    {"Producción", {"Ensamble", "Pintura", "Empaque"}},
    {"Administración", {"Contabilidad", "Recursos Humanos", "Compras"}},
    {"Almacén", {"Recepción", "Embarques", "Inventarios"}},
    {"Mantenimiento", {"Eléctrico", "Mecánico", "Servicios generales"}},
    {"Calidad", {"Inspección", "Laboratorio", "Metrología"}},
};
// Indexed with emp % 5, which is also NPUESTO_NO minus one. Reordering the list changes the
// catalogue and the employees' descriptions together, but its length must stay at five for the
// loops that use it.
const char* const kPuestos[] = {"Operador de producción", "Supervisor de línea", "Almacenista", "Técnico de mantenimiento",
                                "Auxiliar administrativo"};
// Serves for both surnames, so 16 x 16 x 14 given names make 3584 different full names.
const char* const kPaternos[] = {"GARCÍA", "HERNÁNDEZ", "LÓPEZ", "MARTÍNEZ", "PÉREZ", "GONZÁLEZ", "SÁNCHEZ", "RAMÍREZ",
                                 "MUÑOZ", "NÚÑEZ", "DÍAZ", "JIMÉNEZ", "RODRÍGUEZ", "GÓMEZ", "CRUZ", "ORTIZ"};
// The women's names here are repeated in esNombreDeMujer, which compares whole strings; a name
// added or respelled in one place only would be taken for a man's.
const char* const kNombres[] = {"JOSÉ LUIS", "MARÍA GUADALUPE", "JUAN CARLOS", "ANA SOFÍA", "JESÚS", "VERÓNICA", "RAÚL",
                                "MÓNICA", "ÁNGEL", "CARMEN", "FRANCISCO JAVIER", "PATRICIA", "ALEJANDRO", "ROSA MARÍA"};

// cc counts from 1 and wraps around the five listed centres. Centre 5 keeps its plain name, while
// centre 6 takes the first name again with a number: (6 - 1) / 5 + 1 = 2, "Producción 2".
QString centroNombre(int cc)
{
    const int n = int(std::size(kCentros));
    const QString base = u8(kCentros[(cc - 1) % n].centro);
    return cc <= n ? base : base + QStringLiteral(" %1").arg((cc - 1) / n + 1);
}

// dp must be 1 to 3. Department names take no number, so centres 1 and 6 have departments with
// equal names that only their identifiers tell apart.
QString deptoNombre(int cc, int dp)
{
    return u8(kCentros[(cc - 1) % int(std::size(kCentros))].deptos[dp - 1]);
}

// The year's pay periods: 52 weeks from 1 January (type 1) and 24 fortnights (type 2); into the
// period history, under the year, when asked.
bool escribePeriodos(int anio, bool historico = false)
{
    // The year is part of the key only in the history table; the current catalogue holds a single
    // year and is keyed by type and number alone.
    const auto periodo = [anio, historico](int tipo, int no, const QString& nom, const QDate& i, const QDate& f) {
        tSqlMake m;
        m.Inicializa(historico ? QStringLiteral("HISTORICO DE PERIODOS") : QStringLiteral("CATALOGO PERIODOS"), tSqlMake::Insert);
        m.AddKey(QStringLiteral("IPTIPO"), tipo);
        m.AddKey(QStringLiteral("IPNO"), no);
        if (historico) m.AddKey(QStringLiteral("IPYEAR"), anio);
        m.Add(QStringLiteral("IPNOM"), nom, true, tSqlMake::String);
        // A week that spans two months counts in the month where it starts.
        m.Add(QStringLiteral("IPMES"), i.month());
        m.Add(QStringLiteral("IPFECI"), i, true, tSqlMake::Date);
        m.Add(QStringLiteral("IPFECF"), f, true, tSqlMake::Date);
        return m.Execute() >= 0;
    };
    const QDate enero(anio, 1, 1);
    for (int n = 1; n <= 52; ++n) {
        const QDate i = enero.addDays(7 * (n - 1));
        // Fifty-two weeks cover only 364 days, so the last one is stretched to 31 December: it
        // starts on day 358 and lasts eight days, or nine in a leap year. semanaDe caps its result
        // at 52 to match.
        const QDate f = n == 52 ? QDate(anio, 12, 31) : i.addDays(6);
        if (!periodo(1, n, QStringLiteral("SEMANA %1 DE %2").arg(n).arg(anio), i, f)) return false;
    }
    for (int n = 1; n <= 24; ++n) {
        // Odd numbers are first halves and even ones second halves: 3 gives (3 + 1) / 2 = 2, 1
        // February, and 4 gives 5 / 2 = 2 by integer division, 16 February.
        const QDate i(anio, (n + 1) / 2, n % 2 ? 1 : 16);
        const QDate f = n % 2 ? QDate(anio, i.month(), 15) : QDate(anio, i.month(), i.daysInMonth());
        if (!periodo(2, n, QStringLiteral("QUINCENA %1 DE %2").arg(n).arg(anio), i, f)) return false;
    }
    return true;
}

// Inverse of the fortnight numbering in escribePeriodos: 16 March gives (3 - 1) * 2 + 2 = 6. The
// two must change together.
int quincenaDe(const QDate& d)
{
    return (d.month() - 1) * 2 + (d.day() > 15 ? 2 : 1);
}

// Last digits 0 to 4 go to the day shift, so half of each ten employees. The others are spread by
// emp % 3 over shifts 2 to 4: employee 5 gets 4, employee 6 gets 2 and employee 7 gets 3.
int turnoDe(int emp)
{
    return emp % 10 < 5 ? 1 : 2 + emp % 3;
}

// Every name of the lists once, in an order of the seed: no two employees share a name until
// the combinations run out.
QStringList nombresDistintos(const Empresa& e)
{
    // Names are stored as paternal/maternal/given with slashes, the form persona splits again, so
    // no name in the lists may contain a slash.
    QStringList todos;
    for (const char* p : kPaternos)
        for (const char* m : kPaternos)
            for (const char* n : kNombres) todos << QStringLiteral("%1/%2/%3").arg(u8(p), u8(m), u8(n));
    // A generator of its own keeps the name order independent of how many draws the punches or
    // captures make.
    std::mt19937 rnd(e.semilla);
    std::shuffle(todos.begin(), todos.end(), rnd);
    return todos;
}

// The letters of a name as the identity numbers take them: no accents, Ñ as X.
QString letras(const QString& s)
{
    // Decomposed form turns an accented letter into the plain letter followed by a combining mark.
    // Acute marks match no branch and drop out, while the tilde U+0303 arrives right after its N
    // and turns it into X: "MUÑOZ" gives "MUXOZ". Lower-case letters and punctuation are dropped
    // as well, so the input has to be in capitals.
    QString r;
    for (const QChar c : s.normalized(QString::NormalizationForm_D)) {
        if (c == QChar(0x0303) && !r.isEmpty() && r.back() == QLatin1Char('N')) r.back() = QLatin1Char('X');
        else if (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) r += c;
        else if (c == QLatin1Char(' ')) r += c;
    }
    return r;
}

// The search starts at the second character, because the initial is used separately: "GARCIA"
// gives A. X stands in when no vowel follows, also for an empty string.
QChar primeraVocalInterna(const QString& s)
{
    for (int i = 1; i < s.size(); ++i)
        if (QStringLiteral("AEIOU").contains(s[i])) return s[i];
    return QLatin1Char('X');
}

// Spaces are passed over by the range test, so a two-word name goes on into its second word.
// "GARCIA" gives R, and X is the answer when nothing fits.
QChar primeraConsonanteInterna(const QString& s)
{
    for (int i = 1; i < s.size(); ++i)
        if (s[i] >= QLatin1Char('A') && s[i] <= QLatin1Char('Z') && !QStringLiteral("AEIOU").contains(s[i])) return s[i];
    return QLatin1Char('X');
}

// Women's names of the list; the others are men's.
bool esNombreDeMujer(const QString& nombre)
{
    static const QStringList mujeres{u8("MARÍA GUADALUPE"), u8("ANA SOFÍA"), u8("VERÓNICA"), u8("MÓNICA"), u8("CARMEN"),
                                     u8("PATRICIA"), u8("ROSA MARÍA")};
    return mujeres.contains(nombre);
}

// Writes one punch as 23 characters: eight for the employee, then day, month, year, hour, minute
// and second in two digits each, then a three-character suffix. Employee 12 on 5 March 2024 at
// 08:03:09 gives 00000012050324080309000. Readers step through buffers in blocks of 23 and look at
// offset 21 to find canteen punches, so the width and the suffix cannot change alone.
QString registro(long emp, const QDateTime& t, bool comedor = false)
{
    const auto two = [](int v) { return QString::number(v).rightJustified(2, QLatin1Char('0')); };
    return QString::number(emp).rightJustified(8, QLatin1Char('0')).right(8) + two(t.date().day()) + two(t.date().month())
           + two(t.date().year() % 100) + two(t.time().hour()) + two(t.time().minute()) + two(t.time().second())
           + (comedor ? QStringLiteral("010") : QStringLiteral("000"));
}

// The rotation's rest day: every seventh day from its start, whatever weekday that is (its
// employees' own week says Sunday: the rotation's days are the ones every listing and the pay read).
bool descansoDelRol(const Empresa& e, const QDate& d)
{
    // With a start on day 0, the rest days are days 6, 13, 20 and so on. For a date before the
    // start the remainder is zero or negative, so the answer is false.
    return e.inicio.daysTo(d) % 7 == 6;
}

// The week's rest days of the employee file: Saturday and Sunday, or Sunday alone for the
// demo's shifts that work on Saturday.
QString diasDesc(const Empresa& e, int emp)
{
    // Position 0 of the mask is Monday, which is how descansa reads it.
    return e.demo && kTurnos[turnoDe(emp) - 1].finDeSemana ? QStringLiteral("NNNNNNS") : QStringLiteral("NNNNNSS");
}

} // namespace

// Weeks are counted from 1 January whatever its weekday, as in escribePeriodos. Day 365 would give
// 364 / 7 + 1 = 53 and is capped to 52, the stretched last week.
int semanaDe(const QDate& d)
{
    return std::min(52, (d.dayOfYear() - 1) / 7 + 1);
}

// Writes settings, shifts, cost centres, posts, the rotation, holidays and employees inside one
// transaction; the first failed write ends the body with false. The catalogue rows are plain
// inserts with fixed keys, so the function expects a database whose catalogues do not hold them
// yet.
bool escribeCatalogos(const Empresa& e)
{
    nConnection& c = kv::cnn();
    const bool ok = kv::inTransaction(c, [&] {
        const struct {
            const char* id;
            const char* v;
        } ajustes[] = {// The early-arrival allowance moves the meal-return window back by as many minutes
                       // from the meal's end: it must stay below the meal's hour, or an on-time meal
                       // exit is taken for the return and the real return is refused.
                       {"ETANTICIP", "30"}, {"IC_TMINHRA", "12"}, {"ETESPERA", "5"}, {"TURNO_POR", "E"},
                       // The canteen's meals: each window holds the midpoint of the shifts whose
                       // normal meal it is (the morning shift's 10:00, the day shift's 12:00, the
                       // afternoon's 18:00, the night's 02:00) and the day shift's meal hour.
                       {"DES_INI", "500"},  {"DES_FIN", "1030"}, {"COM_INI", "1100"}, {"COM_FIN", "1630"},
                       {"CEN_INI", "1700"}, {"CEN_FIN", "300"}, {"PER_COMSE", "S"}, {"HEXT_CFG", "T"}};
        for (const auto& a : ajustes)
            if (!ajuste(a.id, QString::fromLatin1(a.v))) return false;
        for (const TurnoDemo& t : kTurnos) {
            tSqlMake m;
            m.Inicializa(QStringLiteral("CATALOGO TURNOS"), tSqlMake::Insert);
            m.AddKey(QStringLiteral("Clave"), t.clave);
            m.Add(QStringLiteral("Nombre"), QString::fromLatin1(t.nombre), true, tSqlMake::String);
            m.Add(QStringLiteral("Tolerancia"), 10);
            m.Add(QStringLiteral("ToleranciaComida"), 5);
            // These are the column names of the shift table, in the same Monday-first order as the
            // day number given to horario.
            const char* dias[] = {"Lunes", "Martes", "Miercoles", "Jueves", "Viernes", "Sabado", "Domingo"};
            QStringList semana;
            for (int d = 1; d <= 7; ++d) {
                semana << horario(t, d);
                m.Add(QString::fromLatin1(dias[d - 1]), semana.last(), true, tSqlMake::String);
            }
            // The day hours the shift catalogue computes from the schedule, so it finds nothing to correct.
            m.Add(QStringLiteral("HorasxDia"), Turnos::horasxDia(semana, 0), true, tSqlMake::String);
            m.Add(QStringLiteral("ChkComida"), QStringLiteral("N"), true, tSqlMake::String);
            m.Add(QStringLiteral("TipoTurno"), tipoTurno(t));
            if (!ejecuta(m)) return false;
        }
        // Without an explicit number there is one centre per 200 employees and at least one.
        // escribeCapturas repeats this formula to refer to existing centres, so both must stay
        // equal.
        const int nCctos = e.centros > 0 ? e.centros : std::max(1, e.empleados / 200);
        for (int cc = 1; cc <= nCctos; ++cc)
            for (int dp = 0; dp <= 3; ++dp) {
                tSqlMake m;
                m.Inicializa(QStringLiteral("Catalogo Centros de Costos"), tSqlMake::Insert);
                // A centre's own row, dp 0, is identified as "03" and its second department as "03
                // 02"; the presence of the second part goes with level 2.
                const QString id = QString::number(cc).rightJustified(2, QLatin1Char('0'))
                                   + (dp ? QLatin1Char(' ') + QString::number(dp).rightJustified(2, QLatin1Char('0')) : QString());
                m.AddKey(QStringLiteral("CCTO_ID"), id, true, tSqlMake::String);
                m.Add(QStringLiteral("NIVEL"), dp ? 2 : 1);
                m.Add(QStringLiteral("ICDNOM"), dp ? deptoNombre(cc, dp) : centroNombre(cc), true, tSqlMake::String);
                m.Add(QStringLiteral("IDTURNO"), 1);
                m.Add(QStringLiteral("ICDIADESC"), QStringLiteral("NNNNNSS"), true, tSqlMake::String);
                m.Add(QStringLiteral("CTOPECHECADA"), QVariant(dp == 3), true, tSqlMake::Boolean);
                m.Add(QStringLiteral("CTOPEMINUTOS"), 15);
                if (!ejecuta(m)) return false;
            }
        for (int p = 1; p <= 5; ++p) {
            tSqlMake m;
            m.Inicializa(QStringLiteral("CATALOGO PUESTOS"), tSqlMake::Insert);
            m.AddKey(QStringLiteral("CVEID"), p);
            m.Add(QStringLiteral("ISHDESC"), u8(kPuestos[p - 1]), true, tSqlMake::String);
            m.Add(QStringLiteral("PDIADESC"), QStringLiteral("NNNNNSS"), true, tSqlMake::String);
            if (!ejecuta(m)) return false;
        }
        // A rotation: a rest day every sixth day.
        {
            tSqlMake m;
            m.Inicializa(QStringLiteral("CATALOGO DE ROLES"), tSqlMake::Insert);
            m.AddKey(QStringLiteral("ROL_CVE"), 1);
            m.Add(QStringLiteral("ROL_DESC"), QStringLiteral("Rol seis por uno"), true, tSqlMake::String);
            m.Add(QStringLiteral("Rol_Fini"), e.inicio, true, tSqlMake::Date);
            m.Add(QStringLiteral("Rol_Ffin"), e.inicio.addDays(e.dias - 1), true, tSqlMake::Date);
            m.Add(QStringLiteral("Rol_DiasT"), 6);
            m.Add(QStringLiteral("Rol_DiasD"), 1);
            if (!ejecuta(m)) return false;
            // One detail row per generated day. The rest flag comes from descansoDelRol, the same
            // function the punch generator asks, so both agree on who is off.
            for (int d = 0; d < e.dias; ++d) {
                tSqlMake r;
                r.Inicializa(QStringLiteral("CATALOGO DE ROLES DET"), tSqlMake::Insert);
                r.AddKey(QStringLiteral("Rol_RolCve"), 1);
                r.AddKey(QStringLiteral("Rol_Fecha"), e.inicio.addDays(d), true, tSqlMake::Date);
                r.AddKey(QStringLiteral("Rol_EmpCve"), 0);
                r.Add(QStringLiteral("Rol_Desc"), QVariant(descansoDelRol(e, e.inicio.addDays(d))), true, tSqlMake::Boolean);
                if (!ejecuta(r)) return false;
            }
        }
        // The year's official holidays, with their names.
        const int ultimoAnio = e.demo ? e.inicio.addDays(e.dias - 1).year() : e.inicio.year();
        // The demo can cross into another year and gets the holidays of each year it touches;
        // other companies get those of the starting year only.
        for (int anio = e.inicio.year(); anio <= ultimoAnio; ++anio) {
            for (const DiasFestivos::Festivo& f : DiasFestivos::festivosOficiales(anio)) {
                tSqlMake m;
                m.Inicializa(QStringLiteral("Catalogo Dias Festivos"), tSqlMake::Insert);
                m.AddKey(QStringLiteral("Fecha"), f.fecha, true, tSqlMake::Date);
                m.Add(QStringLiteral("Descripcion"), f.descripcion, true, tSqlMake::String);
                m.Add(QStringLiteral("Opcion"), f.opcion);
                if (!ejecuta(m)) return false;
            }
        }
        const QStringList nombres = nombresDistintos(e);
        for (int emp = 1; emp <= e.empleados; ++emp) {
            tSqlMake m;
            m.Inicializa(QStringLiteral("CATALOGO EMPLEADOS"), tSqlMake::Insert);
            m.AddKey(QStringLiteral("NTRAB"), emp);
            // Names start over after 3584 employees, so a larger company has repeated names but no
            // index out of range.
            m.Add(QStringLiteral("NNOM"), nombres.at((emp - 1) % nombres.size()), true, tSqlMake::String);
            m.Add(QStringLiteral("NVIGENTE"), QVariant(true), true, tSqlMake::Boolean);
            m.Add(QStringLiteral("NTURNO"), turnoDe(emp));
            // The payroll's shift (1 morning, 2 afternoon, 3 night) is the kind of his own.
            m.Add(QStringLiteral("NTURNONOMI"), tipoTurno(kTurnos[turnoDe(emp) - 1]));
            // Centre and department advance with different periods. With the demo's five centres,
            // fifteen consecutive employees fill the fifteen pairs of centre and department once.
            m.Add(QStringLiteral("NCCTO"), (emp - 1) % nCctos + 1);
            m.Add(QStringLiteral("NDEP"), (emp - 1) % 3 + 1);
            m.Add(QStringLiteral("NPUESTO_NO"), emp % 5 + 1);
            m.Add(QStringLiteral("NNTAR"), emp);
            m.Add(QStringLiteral("NNOMI"), 1001);
            m.Add(QStringLiteral("NDIASDESC"), diasDesc(e, emp), true, tSqlMake::String);
            // Last digit 9 marks programmed rest weeks and last digit 8, in the next field, the
            // rotation. descansa repeats these digits, so a change here has to be made there too.
            m.Add(QStringLiteral("NDESCVARIABLE"), QVariant(emp % 10 == 9), true, tSqlMake::Boolean);
            m.Add(QStringLiteral("NROLCVE"), emp % 10 == 8 ? 1 : 0);
            // A provisional history with one entry, a letter and a ddMMyy date; escribePersonal
            // replaces it with the real hire date.
            m.Add(QStringLiteral("MOVTOS"), QStringLiteral("A010120"), true, tSqlMake::String);
            m.Add(QStringLiteral("NIMSS_MOVTOS"), QStringLiteral("A010120").leftJustified(24, QLatin1Char(' ')), true,
                  tSqlMake::String);
            if (!ejecuta(m)) return false;
            if (emp % 10 == 9) {
                // Programmed rest weeks: the rest day moves each week.
                for (int w = 0; w * 7 < e.dias; ++w) {
                    QString mask(7, QLatin1Char('N'));
                    // The rest day moves one weekday forward each week. Employee 9 has (0 + 9) % 7
                    // = 2, Wednesday, in week 0 and Thursday in week 1. Weeks are counted from
                    // e.inicio, not from a Monday, exactly as descansa does with i / 7.
                    mask[(w + emp) % 7] = QLatin1Char('S');
                    tSqlMake r;
                    r.Inicializa(QStringLiteral("MOVIMIENTOS DESCANSOS"), tSqlMake::Insert);
                    r.AddKey(QStringLiteral("Mov_EmpCve"), emp);
                    r.AddKey(QStringLiteral("Mov_FIni"), e.inicio.addDays(w * 7), true, tSqlMake::Date);
                    r.Add(QStringLiteral("Mov_Dia"), mask, true, tSqlMake::String);
                    r.Add(QStringLiteral("Mov_Turnos"), QString::number(turnoDe(emp)), true, tSqlMake::String);
                    if (!ejecuta(r)) return false;
                }
            }
        }
        return true;
    });
    // The placement works with the settings in memory: without this it would place with
    // whatever the settings object held before (defaults, or another company's settings).
    if (ok) ConfigEmpresa().Leer(true);
    return ok;
}

// Returns one buffer per day, with the list index equal to the day's offset from e.inicio. Callers
// rely on that index, so a day without punches still adds an empty string. desde has an effect
// only for the demo, where earlier days come out empty.
QStringList checadas(const Empresa& e, int desde)
{
    std::mt19937 rnd(e.semilla + 1);
    QStringList out;
    for (int d = 0; d < e.dias; ++d) {
        const QDate dia = e.inicio.addDays(d);
        QString buf;
        if (e.demo) {
            if (d < desde) {
                out << buf;
                continue;
            }
            // Reseeding from the day number makes each demo day independent of the others: day 40
            // gets the same random draws whether generation begins at day 0 or at day 40. Other
            // companies use a single sequence running through all days.
            rnd.seed(e.semilla + 1 + unsigned(d) * 7919u);
        }
        // Room for four punches per employee. Canteen punches can add a fifth, in which case the
        // string simply grows as needed.
        buf.reserve(e.empleados * 4 * 23);
        const bool festivo = e.demo && esFestivo(dia);
        for (int emp = 1; emp <= e.empleados; ++emp) {
            const TurnoDemo& t = kTurnos[turnoDe(emp) - 1];
            // The optional e.dia callback can force a kind of day for one employee; without it
            // each day is Normal.
            const DiaGenerado tipo = e.dia ? e.dia(emp, dia) : DiaGenerado::Normal;
            if (tipo == DiaGenerado::SinChecadas) continue;
            if (e.demo) {
                // Demo rest days follow the same rules as the catalogues. DescansoLaborado
                // overrides both the holiday and the rest day, which is how work on a free day
                // gets its punches.
                if (tipo != DiaGenerado::DescansoLaborado && (festivo || descansa(e, emp, dia))) continue;
            } else if (dia.dayOfWeek() >= 6 && (!t.finDeSemana || dia.dayOfWeek() == 7)) {
                // Outside the demo nobody works on Sunday, and on Saturday only the shifts marked
                // finDeSemana do; holidays and individual rest days are not looked at.
                continue;
            }
            // The draw comes before the test of tipo, so a forced kind of day uses up a random
            // number just like a normal one. Swapping the operands would shift the punches that
            // follow.
            if (rnd() % 40 == 0 && tipo == DiaGenerado::Normal) continue; // an absence now and then
            const auto hora = [&](int hhmm, int desde, int hasta) {
                // Both ends of the window are included. For 800 with -20 and 12 this is 480 - 20
                // plus 0 to 32 minutes, so 07:40 to 08:12, and the next statement adds up to 59
                // seconds. hasta must not be below desde, or the modulus would be wrong.
                const int mins = (hhmm / 100) * 60 + hhmm % 100 + desde + int(rnd() % unsigned(hasta - desde + 1));
                return dia.startOfDay().addSecs(qint64(mins) * 60 + rnd() % 60);
            };
            // Punches later than e.hasta are left out here, after their time has been drawn. The
            // cut-off therefore does not alter the random sequence of the punches that remain.
            const auto marca = [&](const QDateTime& cuando, bool comedor = false) {
                if (!e.hasta.isValid() || cuando <= e.hasta) buf += registro(emp, cuando, comedor);
            };
            marca(hora(t.e, -20, 12));
            // The meal windows do not overlap: exit from 13:55 to 14:05, canteen from 14:06 to
            // 14:15 and return from 14:55 to 15:08, so the punches of a day are generated in time
            // order.
            if (t.cs) {
                marca(hora(t.cs, -5, 5));
                // One in three of the day shift has the meal at the canteen, punched there.
                if (e.demo && emp % 3 == 0) marca(hora(t.cs, 6, 15), true);
                marca(hora(t.ce, -5, 8));
            }
            QDateTime sal = tipo == DiaGenerado::TiempoExtra ? hora(t.s, 120, 125) : hora(t.s, -5, 40);
            // A night shift of 2200 to 600 ends on the next calendar day. Its exit stays in the
            // buffer of the day the shift began, so entry and exit are placed together.
            if (t.s < t.e) sal = sal.addDays(1);
            marca(sal);
        }
        out << buf;
    }
    return out;
}

// Tells whether the employee is off on d, by the same three rules that escribeCatalogos writes:
// the rotation for last digit 8, the moving weekly day for 9 and the fixed mask for the rest.
// Holidays are not considered; the caller asks esFestivo for those. d should not be before
// e.inicio, since the week count assumes a positive offset.
bool descansa(const Empresa& e, int emp, const QDate& d)
{
    const qint64 i = e.inicio.daysTo(d);
    if (emp % 10 == 8) return descansoDelRol(e, d);
    if (emp % 10 == 9) return d.dayOfWeek() - 1 == (i / 7 + emp) % 7; // programmed rest weeks
    return diasDesc(e, emp)[d.dayOfWeek() - 1] == QLatin1Char('S');
}

// Makes the shift rule, private to this source, available to callers outside it.
int turnoDeEmpleado(int emp)
{
    return turnoDe(emp);
}

// Visits employees in order and, for each one, the days in order, handing a finished DiaBench to
// hace; a false answer stops the walk and is returned. The caller owns rnd, so equal results need
// a generator in the same state and the same arguments. Nothing is written to the database here.
bool recorreDiasBench(int empleados, const QDate& inicio, int dias, std::mt19937& rnd, const std::function<bool(const DiaBench&)>& hace)
{
    // Indexed by shift number minus one; the values repeat the start and end times of kTurnos and
    // must follow them.
    static const int entrada[] = {800, 600, 1400, 2200}, salida[] = {1700, 1400, 2200, 600};
    // Punch times carry an extra final digit 1 after HHMM: 1400 becomes 14001. escribeCapturas
    // encodes its times in the same way.
    const auto checada = [](int hhmm) { return hhmm * 10 + 1; };
    for (int emp = 1; emp <= empleados; ++emp) {
        const int t = turnoDe(emp);
        for (int d = 0; d < dias; ++d) {
            DiaBench x;
            x.emp = emp;
            x.turno = t;
            x.fecha = inicio.addDays(d);
            const int dow = x.fecha.dayOfWeek();
            x.descanso = t == 1 ? dow >= 6 : dow == 7;
            // One employee in fifty is on vacation during day offsets 7 to 11. Rest days inside
            // that stretch stay rest days, so descanso and vacacion are not both set.
            x.vacacion = emp % 50 == 0 && d >= 7 && d <= 11 && !x.descanso;
            // The short circuit draws a number only on days that could be worked, so rest and
            // vacation days leave the sequence untouched.
            x.falta = !x.descanso && !x.vacacion && rnd() % 40 == 0;
            if (!x.descanso && !x.vacacion && !x.falta) {
                // Lateness runs from 5 to 44 minutes. It is added straight to an HHMM number,
                // which works because the entries are on the hour and the minutes stay below 60:
                // 800 + 44 = 844.
                const int tarde = rnd() % 15 == 0 ? int(rnd() % 40) + 5 : 0; // minutes late now and then
                int fin = salida[t - 1];
                if (rnd() % 8 == 0) { // overtime, authorised half of the time
                    const int horas = int(rnd() % 3) + 1;
                    // Whole hours are added to HHMM and wrapped at midnight: 2200 plus three hours
                    // is 2500, which becomes 100, or 01:00.
                    fin = (fin + horas * 100) % 2400;
                    if (rnd() % 2) x.autorizadas = horas;
                }
                x.e1 = checada(entrada[t - 1] + tarde);
                x.s2 = checada(fin);
                if (t == 1) {
                    x.s1 = checada(1400);
                    x.e2 = checada(1500);
                }
            }
            if (!hace(x)) return false;
        }
    }
    return true;
}

// The official holidays are worked out once per year and kept for the life of the process, because
// the punch generator asks for each demo day. The first date of a year fills that year's set;
// later ones are a lookup.
bool esFestivo(const QDate& d)
{
    static QHash<int, QSet<QDate>> porAnio;
    auto it = porAnio.find(d.year());
    if (it == porAnio.end()) {
        QSet<QDate> dias;
        for (const DiasFestivos::Festivo& f : DiasFestivos::festivosOficiales(d.year())) dias.insert(f.fecha);
        it = porAnio.insert(d.year(), dias);
    }
    return it->contains(d);
}

// Counts punches from the length alone, canteen ones included; colocaChecadas leaves those out of
// its own count, so the two totals can differ.
long cuentaChecadas(const QStringList& buffers)
{
    long n = 0;
    for (const QString& b : buffers) n += long(b.size() / 23);
    return n;
}

// Places the buffers day by day: the day's punches are staged with AgregarChecadas, read back
// through sqlEtapa, inserted one at a time and the stage is emptied. The result counts the
// insertions attempted, not those accepted, and leaves out canteen punches. Buffers must be in
// date order, because a canteen punch needs the day row that the entry has opened.
long colocaChecadas(const QStringList& buffers, Globales::LogBox* log, const Avance& avance, int diasPorTransaccion)
{
    clsChecadas c;
    c.Inicializa(log, 1);
    // The batch flag is global to the program, so its former value is kept and put back at the
    // end. An early return added in between would have to restore it too.
    const bool batch = Globales::gbProcesoBatch;
    Globales::gbProcesoBatch = true;
    long n = 0;
    nConnection& cnn = kv::cnn();
    bool abierta = false;
    for (const QString& b : buffers) {
        // The loop variable refers to an element inside the list, so the pointer difference is the
        // day's index. Iterating over copies would break it.
        const int dia = int(&b - buffers.data());
        // With 7, transactions start at days 0, 7 and 14, and each start first commits the one
        // before. Zero opens no outer transaction. The commit after the loop closes the last,
        // possibly shorter, group.
        if (diasPorTransaccion > 0 && dia % diasPorTransaccion == 0) {
            if (abierta) cnn.commitTrans();
            abierta = cnn.beginTrans();
        }
        // The canteen's punches go in after the day's own: a meal punch finds the day row its
        // entry opened (without it, the work date of a meal punch taken before the dinner
        // service's end is the day before).
        QString propias, comedor;
        // Offset 21 is the middle character of the suffix written by registro, "010" for the
        // canteen and "000" otherwise. The bound i + 23 <= size ignores an incomplete record at
        // the end.
        for (qsizetype i = 0; i + 23 <= b.size(); i += 23)
            if (b[i + 21] == QLatin1Char('1')) comedor += b.mid(i, 23);
        if (!comedor.isEmpty())
            for (qsizetype i = 0; i + 23 <= b.size(); i += 23)
                if (b[i + 21] != QLatin1Char('1')) propias += b.mid(i, 23);
        // A day without canteen punches passes its buffer on unchanged, and propias is left empty
        // in that case.
        c.AgregarChecadas(comedor.isEmpty() ? b : propias, true, false, false, QDateTime(), false);
        nRecordset rs = kv::cnn().open(c.sqlEtapa());
        // One day's staged punches, read before the placement runs its own statements.
        std::vector<std::pair<long, QDateTime>> filas;
        for (; !rs.eof(); rs.moveNext())
            filas.emplace_back(long(rs.toLong(QStringLiteral("EMPCVE"))), rs.toDateTime(QStringLiteral("CHECADA")));
        for (const auto& f : filas) {
            c.Inserta_Checada(f.first, f.second, false, 0, QString(), false, false, false, false, 0);
            ++n;
        }
        c.LimpiaEtapa();
        if (!comedor.isEmpty()) c.AgregarChecadas(comedor, true, false, false, QDateTime(), false);
        // Progress is reported as days done out of the total, counting from 1, after the day's
        // canteen punches have been handed over.
        if (avance) avance(dia + 1, int(buffers.size()));
    }
    if (abierta) cnn.commitTrans();
    Globales::gbProcesoBatch = batch;
    return n;
}

// A company that runs from the first of the month, meses months back, up to the present moment. On
// 15 March 2024 with two months it starts on 1 January and has 74 + 1 = 75 days, today included.
Empresa empresaDemo(int empleados, int meses)
{
    Empresa e;
    e.empleados = empleados;
    const QDate hoy = QDate::currentDate();
    e.inicio = QDate(hoy.year(), hoy.month(), 1).addMonths(-meses);
    e.dias = int(e.inicio.daysTo(hoy)) + 1;
    e.demo = true;
    // The seed changes only with the month, 202403 for March 2024, so runs within one month draw
    // the same numbers for the same day offsets.
    e.semilla = unsigned(hoy.year() * 100 + hoy.month());
    // Stops generation at the present time, so today has only the punches that could already have
    // happened.
    e.hasta = QDateTime::currentDateTime();
    e.centros = 5;
    e.diasEnReloj = 3;
    return e;
}

// Finds the first day whose punches are left on the clock. It walks back from the last day, which
// is not counted, until it has passed diasEnReloj weekdays. With a Monday as last day and three
// days, it passes Sunday and Saturday, counts Friday and Thursday, and stops on Wednesday. It does
// not go back beyond e.inicio, and gives a null date when nothing is to stay on the clock.
QDate primerDiaReloj(const Empresa& e)
{
    if (e.diasEnReloj <= 0) return {};
    QDate d = e.inicio.addDays(e.dias - 1);
    for (int n = 0; n < e.diasEnReloj && d > e.inicio;) {
        d = d.addDays(-1);
        if (d.dayOfWeek() <= 5) ++n;
    }
    return d;
}

// The letter M has opposite meanings on the two sides: in Persona it is a woman and in the
// employee file a man. Copying p.sexo directly would record the women as men.
QString nsexo(const Persona& p)
{
    return p.sexo == QLatin1Char('M') ? QStringLiteral("F") : QStringLiteral("M");
}

// Derives a person's dates and identity numbers from the seed, the employee number and the stored
// name, so a repeated call with the same company gives the same person. Missing name parts come
// out as empty strings, for which the letter helpers fall back to X.
Persona persona(const Empresa& e, int emp, const QString& nnom)
{
    Persona p;
    const QStringList partes = nnom.split(QLatin1Char('/'));
    p.paterno = partes.value(0);
    p.materno = partes.value(1);
    p.nombre = partes.value(2);
    p.sexo = esNombreDeMujer(p.nombre) ? QLatin1Char('M') : QLatin1Char('H');
    // One generator per employee makes the result independent of the order in which people are
    // processed. Adding or moving a draw below changes the values that follow it.
    std::mt19937 rnd(e.semilla * 31u + unsigned(emp));
    const QDate ultimo = e.inicio.addDays(e.dias - 1);
    // Hired before the month began, 0 to 20 whole years back by the employee's number (so that
    // every seniority is there); the vacation scene's employee three years and two months before
    // the last day.
    p.alta = emp == kEmpleadoTresAnios ? ultimo.addMonths(-38)
                                       : e.inicio.addDays(-1 - qint64(emp % 21) * 365 - qint64(rnd() % 360));
    // Age at hire goes from 18 to just under 45, in years of 365 days.
    p.nacimiento = p.alta.addDays(-(18 * 365 + qint64(rnd() % (27 * 365))));
    const QString pat = letras(p.paterno), mat = letras(p.materno), nom = letras(p.nombre);
    // GARCÍA LÓPEZ, JUAN CARLOS gives G, the inner vowel A, L and J: "GALJ".
    QString cuatro = pat.left(1) + primeraVocalInterna(pat) + mat.left(1) + nom.left(1);
    // When the four letters form a word that the check rejects, the second one becomes X. This
    // happens before they go into either identity number, so RFC and CURP share the same start.
    if (nText::ChecaInconv(cuatro)) cuatro[1] = QLatin1Char('X');
    const QString fecha = p.nacimiento.toString(QStringLiteral("yyMMdd"));
    // The digit 0 and the letter O are absent from this alphabet, so neither appears in the two
    // characters drawn from it.
    static const QString homo = QStringLiteral("123456789ABCDEFGHIJKLMNPQRSTUVWXYZ");
    const QString rfc12 = cuatro + fecha + homo[int(rnd() % unsigned(homo.size()))] + homo[int(rnd() % unsigned(homo.size()))];
    p.rfc = rfc12 + nText::rfcCheckDigit(rfc12);
    // Four letters, six date digits, the sex, a two-letter state, three inner consonants and a
    // century mark make the 17 characters to which the check digit is added. The mark is 0 for
    // births before 2000 and A from then on.
    const QString curp17 = cuatro + fecha + p.sexo + QStringLiteral("JC") + primeraConsonanteInterna(pat)
                           + primeraConsonanteInterna(mat) + primeraConsonanteInterna(nom)
                           + (p.nacimiento.year() < 2000 ? QLatin1Char('0') : QLatin1Char('A'));
    p.curp = curp17 + nText::curpCheckDigit(curp17);
    // Ten digits: the fixed 12, two of the hire year, two of the birth year and the last four of
    // the employee number.
    const QString imss10 = QStringLiteral("12") + p.alta.toString(QStringLiteral("yy")) + p.nacimiento.toString(QStringLiteral("yy"))
                           + QString::number(emp % 10000).rightJustified(4, QLatin1Char('0'));
    p.imss = imss10 + nText::nssCheckDigit(imss10);
    return p;
}

// Completes the employees that escribeCatalogos inserted, so it must run after it. It also writes
// the payrolls, concepts, payroll company and labour class that the updated rows refer to.
bool escribePersonal(const Empresa& e)
{
    nConnection& c = kv::cnn();
    return kv::inTransaction(c, [&] {
        // Weekly and fortnightly payrolls in use, and the concepts the pre-payroll reports.
        const struct {
            const char* id;
            const char* v;
        } ajustes[] = {{"ITPTIP", "SSNNN"}, {"ICDIASLAB", "1"}, {"ICFALTAS", "2"},  {"ICHEXTRAS", "3"},
                       {"ICRETARDOS", "4"}, {"CVACACION", "5"}, {"CPRIMA_VAC", "6"}};
        for (const auto& a : ajustes)
            if (!ajuste(a.id, QString::fromLatin1(a.v))) return false;
        const char* const conceptos[] = {"Días trabajados", "Faltas", "Horas extras", "Retardos", "Vacaciones", "Prima vacacional"};
        // The concept numbers are positions plus one and must match the settings above: "Faltas"
        // is at index 1 and gets number 2, the value of ICFALTAS.
        for (int i = 0; i < int(std::size(conceptos)); ++i)
            if (c.execute(QStringLiteral("INSERT INTO [CATALOGO CONCEPTOS] (IDCONC, ICNOM) VALUES (?, ?)"), {i + 1, u8(conceptos[i])}) < 0)
                return false;
        if (c.execute(QStringLiteral("INSERT INTO [CATALOGO NOMINAS] (CVENOM, INONOM) VALUES (1001, 'Semanal'), (2001, 'Quincenal')")) < 0)
            return false;
        // the payroll company every employee belongs to (NEMP 1 below), named where it is shown
        if (c.execute(QStringLiteral("INSERT INTO [CATALOGO EMPRESAS] (Clave, Nombre) VALUES (1, ?)"), {u8("Demostración")}) < 0)
            return false;
        // One labour class with the legal vacation days (12 the first year, two more each year
        // up to the fifth, then two more every five) and a 25 % premium.
        QString tabla;
        for (int anio = 1; anio <= 60; ++anio) {
            // Year 1 gives 12 and year 5 gives 20. From there integer division adds two days per
            // block of five years: years 6 to 10 give 22 and year 11 gives 24.
            const int dias = anio <= 5 ? 10 + 2 * anio : 20 + 2 * ((anio - 1) / 5);
            // Each year takes a cell of ten characters, so sixty years make 600. The insert below
            // cuts that into three columns of 200, twenty years each; another cell width would
            // split entries between columns.
            tabla += QStringLiteral("%1,25").arg(dias).leftJustified(10, QLatin1Char(' '));
        }
        if (c.execute(QStringLiteral("INSERT INTO [INSTALACION DE CLASES LABORALES] (IDCLASE, ICLNOM, IPEPVAC, IPVDIAS1, IPVDIAS2, "
                                     "IPVDIAS3) VALUES (1, 'Planta', 25, ?, ?, ?)"),
                      {tabla.left(200), tabla.mid(200, 200), tabla.mid(400).trimmed()})
            < 0)
            return false;
        // The list is read completely before the loop updates the same table, so the open query is
        // not walked while its rows change.
        nRecordset rs = c.open(QStringLiteral("SELECT NTRAB, NNOM FROM [CATALOGO EMPLEADOS] ORDER BY NTRAB"));
        std::vector<std::pair<int, QString>> gente;
        for (; !rs.eof(); rs.moveNext()) gente.emplace_back(int(rs.toLong(QStringLiteral("NTRAB"))), rs.text(QStringLiteral("NNOM")));
        for (const auto& [emp, nnom] : gente) {
            const Persona p = persona(e, emp, nnom);
            tSqlMake m;
            m.Inicializa(QStringLiteral("CATALOGO EMPLEADOS"), tSqlMake::Update);
            m.AddKey(QStringLiteral("NTRAB"), emp);
            for (const char* f : {"NFECA", "NEMPFECA", "NFECANT"}) m.Add(QString::fromLatin1(f), p.alta, true, tSqlMake::Date);
            m.Add(QStringLiteral("NFNACIMIENTO"), p.nacimiento, true, tSqlMake::Date);
            // the employee file keeps "F" or "M"; the CURP says "M" or "H"
            m.Add(QStringLiteral("NSEXO"), nsexo(p), true, tSqlMake::String);
            // the employment and social-security histories start at the hire
            const QString alta = QStringLiteral("A") + p.alta.toString(QStringLiteral("ddMMyy"));
            m.Add(QStringLiteral("MOVTOS"), alta, true, tSqlMake::String);
            m.Add(QStringLiteral("NIMSS_MOVTOS"), alta.leftJustified(24, QLatin1Char(' ')), true, tSqlMake::String);
            m.Add(QStringLiteral("NRFC"), p.rfc, true, tSqlMake::String);
            m.Add(QStringLiteral("NCURP"), p.curp, true, tSqlMake::String);
            m.Add(QStringLiteral("NAFIL"), p.imss, true, tSqlMake::String);
            m.Add(QStringLiteral("NCL"), 1);
            m.Add(QStringLiteral("NTrabNOM"), emp); // they came from the payroll, under the same number
            // Employees whose number is divisible by four move to the fortnightly payroll; the
            // rest stay on the weekly one.
            m.Add(QStringLiteral("NNOMI"), emp % 4 == 0 ? 2001 : 1001);
            m.Add(QStringLiteral("NSDO"), 280 + (emp % 9) * 35);
            m.Add(QStringLiteral("NSUP1"), 1);
            m.Add(QStringLiteral("NEMP"), 1);
            // The same index as NPUESTO_NO minus one in escribeCatalogos, so the text matches the
            // post's number.
            m.Add(QStringLiteral("NPUESTO_DESC"), u8(kPuestos[emp % 5]), true, tSqlMake::String);
            if (!ejecuta(m)) return false;
        }
        return true;
    });
}

// Fills the capture tables with sample records: permits, partial absences, sick leave, vacations,
// incidents, pre-payroll movements and vacation rosters. It needs the employees and cost centres
// already written, and works in one transaction that ends at the first failure. All draws share
// one generator, so an added or removed draw changes the records after it.
bool escribeCapturas(const Empresa& e)
{
    nConnection& c = kv::cnn();
    const int anio = e.inicio.year();
    std::mt19937 rnd(e.semilla + 11);
    // Gives 0 to n - 1, so n must be above zero; callers write 1 + al(3) for 1 to 3.
    const auto al = [&rnd](int n) { return int(rnd() % unsigned(n)); };
    const auto f = [](const QDate& d) { return Sql::fechaParam(d); };
    // A working day (Monday to Friday) among the month's days [desde, hasta).
    const auto diaHabil = [&](int desde, int hasta) {
        // The upper limit is cut to the company's days, and at least one day is kept so that the
        // modulus is not zero. A Saturday then moves back to Friday and a Sunday on to Monday, so
        // the result may fall one day outside the range asked for.
        QDate d = e.inicio.addDays(desde + al(std::max(1, std::min(hasta, e.dias) - desde)));
        while (d.dayOfWeek() > 5) d = d.addDays(d.dayOfWeek() == 6 ? -1 : 1);
        return d;
    };
    const auto hhmm = [](int h, int m) { return (h * 100 + m) * 10 + 1; }; // punch-time encoding
    const bool ok = kv::inTransaction(c, [&] {
        if (!escribePeriodos(anio, true)) return false;
        const char* const conceptos[] = {"Días trabajados", "Faltas", "Horas extras", "Retardos", "Permiso de estudios",
                                         "Comisión sindical", "Consulta médica"};
        // Keys 5 to 7 are the ones measured in hours, and the incidents further down draw exactly
        // those with 5 + al(3).
        for (int i = 0; i < int(std::size(conceptos)); ++i)
            if (c.execute(QStringLiteral("INSERT INTO [CATALOGO MOVIMIENTOS] (CLAVE, NOMBRE, UNIDADESHORA) VALUES (?, ?, ?)"),
                          {i + 1, u8(conceptos[i]), i >= 4})
                < 0)
                return false;
        // The year's roster definitions: numbers 1 to 8 start on the first of months 1 to 8; the
        // end by years of seniority, one more day a year, the complement a week later.
        for (int clase = 0; clase <= 1; ++clase)
            for (int rol = 1; rol <= 8; ++rol) {
                tSqlMake m;
                m.Inicializa(QStringLiteral("ROLES DE VACACIONES"), tSqlMake::Insert);
                m.AddKey(QStringLiteral("ROLYEAR"), anio);
                m.AddKey(QStringLiteral("ROLTIPO"), 1);
                m.AddKey(QStringLiteral("ROLCLASELABORAL"), clase);
                m.AddKey(QStringLiteral("ROLNUMERO"), rol);
                const QDate inicio(anio, rol, 1);
                m.Add(QStringLiteral("ROLFECHAINICIO"), inicio, true, tSqlMake::Date);
                m.Add(QStringLiteral("ROLMES"), rol);
                for (int k = 1; k <= 11; ++k) {
                    m.Add(QStringLiteral("ROLFECHAFIN%1").arg(k), inicio.addDays(5 + k), true, tSqlMake::Date);
                    m.Add(QStringLiteral("ROLFECHAFIN%1COM").arg(k), inicio.addDays(12 + k), true, tSqlMake::Date);
                }
                if (!ejecuta(m)) return false;
            }
        const QString permiso = QStringLiteral("INSERT INTO [REGISTRO PERMISOS] (REG_EMPCVE, REG_FECHA, REG_TIPOMOVTO, REG_Dias) VALUES (?, ?, ?, ?)");
        const QString parcial = QStringLiteral("INSERT INTO [REGISTRO FALTAS PARCIALES] (REG_EMPCVE, REG_FECHA, REG_Departamento, REG_Dias, "
                                               "REG_Tipo, REG_Comentario) VALUES (?, ?, ?, ?, ?, ?)");
        const QString incapacidad = QStringLiteral("INSERT INTO [REGISTRO VACACIONES] (REG_EMPCVE, REG_FECHA, REG_FECHAAPLI, REG_TIPOMOVTO, "
                                                   "REG_DIAS, REG_FECHAFIN, REG_TIPOINC, REG_SECUELA, REG_CONTROL, REG_SERIE, REG_USUARIO, "
                                                   "REG_COMENTARIO) VALUES (?, ?, ?, 1, ?, ?, ?, ?, ?, ?, 1, ?)");
        const QString vacacion = QStringLiteral("INSERT INTO [REGISTRO DE VACACIONES] (VAC_EMPCVE, VAC_FECHA, VAC_FPAG, VAC_DIAS, Vac_Dias1, "
                                                "vac_ffin, Vac_USUARIO, Vac_Comentario) VALUES (?, ?, ?, ?, ?, ?, 1, ?)");
        const QString especial = QStringLiteral("INSERT INTO [REGISTRO INCIDENCIAS] (Inc_EmpCve, Inc_Fecha, Inc_Reg, Inc_ConCve, INC_COMENTARIO, "
                                                "Inc_HInicio, Inc_HFin, INC_TIEMPO, INC_USUARIO) VALUES (?, ?, 1, ?, ?, ?, ?, ?, 1)");
        const QString movimiento = QStringLiteral("INSERT INTO [MOVIMIENTOS PRENOMINA] (IPYEAR, IPTIPO, IPNO, ATRAB, ACONC, ACONS, DOCUMENTO, "
                                                  "COMENTARIO, AUNSA, AINICIO, AMUSUARIO) VALUES (?, 1, ?, ?, ?, ?, ?, ?, ?, ?, 1)");
        const QString desglose = QStringLiteral("INSERT INTO [MOVIMIENTOS DESGLOSE DEPARTAMENTO] (IPYEAR, IPTIPO, IPNO, ATRAB, ACONC, ACONS, "
                                                "DOCUMENTO, COMENTARIO, AUNSA, AINICIO, AMUSUARIO, ACCTO, ADEP, HORAS, HorasExtras) "
                                                "VALUES (?, 1, ?, ?, 1, ?, ?, ?, ?, ?, 1, ?, ?, ?, ?)");
        const QString rolEmpleado = QStringLiteral("INSERT INTO [REGISTRO DE ROLES VACACIONALES2] (RolEmpCve, RolYear, RolPeriodos, PeriodoClave, "
                                                   "PeriodoRol, PeriodoTipo, RolTipoNomina, RolPeriodoPago, RolEstatus, RolUsuario) "
                                                   "VALUES (?, ?, ?, ?, ?, 1, 1, ?, ?, 1)");
        const QString ledger = QStringLiteral("INSERT INTO [VACACIONES CONTROL] (ATRAB, IPYEAR, FECHA, USUARIO, VPER1_ANT, VPER1_ANT_SALDO, "
                                              "VPER1_ACT, VPER1_ACT_DIS, VPER1_ACT_SALDO) VALUES (?, ?, NULL, 1, ?, ?, ?, ?, ?)");
        if (!ajuste("IP_ANIOVAC", QString::number(anio))) return false;
        const int nCctos = e.centros > 0 ? e.centros : std::max(1, e.empleados / 200);
        const int mitad = e.dias / 2;
        for (int emp = 1; emp <= e.empleados; ++emp) {
            // One permit in two employees' first half of the month, one in four in the second, of
            // another kind (the halves may meet on a weekend's Friday).
            int tipo = 0;
            // The third number is the odds: one in two for the first half and one in four for the
            // second.
            for (const auto& [desde, hasta, cada] : {std::tuple{0, mitad, 2}, std::tuple{mitad, e.dias, 4}}) {
                if (al(cada) != 0) continue;
                // If the first half gave a permit, its kind is rotated, 1 to 2, 2 to 3 and 3 to 1,
                // so the second differs even when both fall on the same date.
                tipo = tipo ? tipo % 3 + 1 : 1 + al(3);
                if (c.execute(permiso, {emp, f(diaHabil(desde, hasta)), tipo, 1 + al(2)}) < 0) return false;
            }
            // The department is written as "03 02", the form of the identifiers in the cost centre
            // catalogue, with the centre limited to those that exist.
            if (emp % 7 == 0
                && c.execute(parcial, {emp, f(diaHabil(0, e.dias)), QStringLiteral("%1 %2").arg(1 + al(nCctos), 2, 10, QLatin1Char('0')).arg(1 + al(3), 2, 10, QLatin1Char('0')),
                                       0.5 * (1 + al(2)), al(2) ? QStringLiteral("J") : QStringLiteral("I"), u8("Ausencia parcial en el turno")})
                       < 0)
                return false;
            if (emp % 8 == 0) {
                const QDate inicio = diaHabil(0, e.dias);
                const int dias = 1 + al(7);
                // The end date includes the first day, hence dias - 1. In the certificate number
                // each employee owns a block of seven values and al(7) stays inside it, so two
                // employees cannot get the same one.
                if (c.execute(incapacidad, {emp, f(inicio), f(inicio), dias, f(inicio.addDays(dias - 1)), 1 + al(3), al(4), 1 + al(3),
                                            QStringLiteral("IM%1").arg(100000 + emp * 7 + al(7)), u8("Certificado del IMSS")})
                    < 0)
                    return false;
            }
            if (emp % 5 == 0) {
                // Seven days are kept free at the end because the start is then moved forward to a
                // Monday, by up to six days. With one to five days the vacation ends by Friday of
                // that week.
                QDate inicio = diaHabil(0, e.dias - 7);
                while (inicio.dayOfWeek() != 1) inicio = inicio.addDays(1);
                const int dias = 1 + al(5);
                if (c.execute(vacacion, {emp, f(inicio), f(inicio.addDays(-3)), dias, dias, f(inicio.addDays(dias - 1)), u8("Vacaciones del periodo")}) < 0)
                    return false;
                // The vacation year's ledger: the days taken from this year's first period.
                const int anterior = al(4);
                if (c.execute(ledger, {emp, anio, anterior, anterior, 12, dias, 12 - dias}) < 0) return false;
            }
            if (emp % 3 == 0) {
                // The end is half past the hour, so the duration is horas + 0.5: from 9:00 with
                // two hours it ends at 11:30 and 2.5 is stored.
                const int h = 9 + al(6), horas = 1 + al(3);
                if (c.execute(especial, {emp, f(diaHabil(0, e.dias)), 5 + al(3), u8("Permiso con comprobante"), hhmm(h, 0), hhmm(h + horas, 30),
                                         horas + 0.5})
                    < 0)
                    return false;
            }
            // Two to four pre-payroll movements (absences, overtime hours, lateness).
            const int movimientos = 2 + al(3);
            // k goes into ACONS and tells apart movements of one employee that happen to share
            // week and concept.
            for (int k = 1; k <= movimientos; ++k) {
                const QDate d = diaHabil(0, e.dias);
                const int concepto = 2 + al(3);
                if (c.execute(movimiento, {anio, semanaDe(d), emp, concepto, k, 1000 + emp, u8("Captura de prenómina"),
                                           concepto == 2 ? 1 : 1 + al(3), f(d)})
                    < 0)
                    return false;
            }
            // Half the employees lend two days' hours to another department.
            if (emp % 2 == 0)
                for (int k = 1; k <= 2; ++k) {
                    // One loan falls in each half of the period, with a working day drawn from
                    // that half.
                    const QDate d = diaHabil(k == 1 ? 0 : mitad, k == 1 ? mitad : e.dias);
                    const double horas = 2 + al(3);
                    if (c.execute(desglose, {anio, semanaDe(d), emp, k, 2000 + emp, u8("Apoyo a otra línea"), horas, f(d), 1 + al(nCctos), 1 + al(3),
                                             horas, double(al(2))})
                        < 0)
                        return false;
                }
            // Two roster periods of the year, the second one half a year later.
            for (int k = 1; k <= 2; ++k)
                if (c.execute(rolEmpleado, {emp, anio, k, 1 + emp % 11, emp % 4 + 1 + (k - 1) * 4, 2 * (emp % 4) + 1 + (k - 1) * 26,
                                            emp % 25 == 0 ? 3 : 0})
                    < 0)
                    return false;
        }
        return true;
    });
    if (ok) ConfigEmpresa().Leer(true);
    return ok;
}

// Loads the demo in dependency order: catalogues, personal data, payroll year and periods, then
// punches. A failure in the first three stops the load before punches are generated; the number of
// punches placed is not checked.
bool cargaDemo(const Empresa& e, const Avance& avance)
{
    if (!escribeCatalogos(e) || !escribePersonal(e)) return false;
    const QDate dia = e.hasta.isValid() ? e.hasta.date() : e.inicio.addDays(e.dias - 1);
    // The payroll year is that of the last day (the demo's year starts in the one before).
    const int anio = dia.year();
    const bool ok = kv::inTransaction(kv::cnn(), [&] {
        if (!ajuste("IP_ANIO", QString::number(anio)) || !escribePeriodos(anio)) return false;
        // The administrator starts on the week and fortnight of the last punched day.
        const auto dos = [](int v) { return QString::number(v).rightJustified(2, QLatin1Char('0')); };
        // A string of fixed positions, 34 characters long, so the zero padding must be kept. For
        // 15 March 2024 the week is 11 and the fortnight 5, and it begins with 011105.
        const QString ipdata = QStringLiteral("01") + dos(semanaDe(dia)) + dos(quincenaDe(dia)) + QString(8, QLatin1Char('0'))
                               + QString::number(anio) + QString::number(anio) + QString(12, QLatin1Char('0'));
        return kv::cnn().execute(QStringLiteral("UPDATE [USUARIOS DERECHOS] SET IPDATA = ? WHERE USUARIO_ID = 1"), {ipdata}) >= 0;
    });
    if (!ok) return false;
    ConfigEmpresa().Leer(true);
    // Days from the clock's first day on stay on the clock, to be collected.
    QStringList dias = checadas(e);
    const QDate reloj = primerDiaReloj(e);
    // Keeps the days before the clock's first day. If that day is e.inicio itself, the list
    // becomes empty and no punch is placed.
    if (reloj.isValid()) dias = dias.mid(0, int(e.inicio.daysTo(reloj)));
    // The demo's year: a week's punches to a transaction, each punch's own one nested in it, so
    // that a punch does not cost a commit.
    colocaChecadas(dias, nullptr, avance, e.demo ? 7 : 0);
    return true;
}

} // namespace kvbench
