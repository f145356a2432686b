#include "GeneradorEmpresa.h"

#include "core/Db.h"
#include "core/Globales.h"
#include "core/Sql.h"
#include "core/tConfigEmpresa.h"
#include "core/tSqlMake.h"
#include "engine/clsChecadas.h"

#include <QCoreApplication>
#include <random>
#include <vector>

namespace kvbench {
namespace {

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

QString horario(const TurnoDemo& t, int dia)
{
    if (dia >= 6 && !t.finDeSemana) return QStringLiteral("0|0|0|0");
    return QStringLiteral("%1|%2|%3|%4").arg(t.e).arg(t.s).arg(t.cs).arg(t.ce);
}

int turnoDe(int emp)
{
    return emp % 10 < 5 ? 1 : 2 + emp % 3;
}

QString registro(long emp, const QDateTime& t)
{
    const auto two = [](int v) { return QString::number(v).rightJustified(2, QLatin1Char('0')); };
    return QString::number(emp).rightJustified(8, QLatin1Char('0')).right(8) + two(t.date().day()) + two(t.date().month())
           + two(t.date().year() % 100) + two(t.time().hour()) + two(t.time().minute()) + two(t.time().second())
           + QStringLiteral("000");
}

} // namespace

bool escribeCatalogos(const Empresa& e)
{
    nConnection& c = kv::cnn();
    return kv::inTransaction(c, [&] {
        const struct {
            const char* id;
            const char* v;
        } ajustes[] = {{"ETANTICIP", "60"}, {"IC_TMINHRA", "12"}, {"ETESPERA", "5"}, {"TURNO_POR", "E"},
                       {"DES_INI", "600"},  {"DES_FIN", "1000"}, {"COM_INI", "1300"}, {"COM_FIN", "1600"},
                       {"CEN_INI", "2000"}, {"CEN_FIN", "2300"}, {"PER_COMSE", "S"}, {"HEXT_CFG", "T"}};
        for (const auto& a : ajustes)
            if (!ajuste(a.id, QString::fromLatin1(a.v))) return false;
        for (const TurnoDemo& t : kTurnos) {
            tSqlMake m;
            m.Inicializa(QStringLiteral("CATALOGO TURNOS"), tSqlMake::Insert);
            m.AddKey(QStringLiteral("Clave"), t.clave);
            m.Add(QStringLiteral("Nombre"), QString::fromLatin1(t.nombre), true, tSqlMake::String);
            m.Add(QStringLiteral("Tolerancia"), 10);
            m.Add(QStringLiteral("ToleranciaComida"), 5);
            const char* dias[] = {"Lunes", "Martes", "Miercoles", "Jueves", "Viernes", "Sabado", "Domingo"};
            for (int d = 1; d <= 7; ++d) m.Add(QString::fromLatin1(dias[d - 1]), horario(t, d), true, tSqlMake::String);
            m.Add(QStringLiteral("HorasxDia"), QStringLiteral("8,8,8,8,8,8,8"), true, tSqlMake::String);
            m.Add(QStringLiteral("ChkComida"), QStringLiteral("N"), true, tSqlMake::String);
            if (!ejecuta(m)) return false;
        }
        const int nCctos = std::max(1, e.empleados / 200);
        for (int cc = 1; cc <= nCctos; ++cc)
            for (int dp = 0; dp <= 3; ++dp) {
                tSqlMake m;
                m.Inicializa(QStringLiteral("Catalogo Centros de Costos"), tSqlMake::Insert);
                const QString id = QString::number(cc).rightJustified(2, QLatin1Char('0'))
                                   + (dp ? QLatin1Char(' ') + QString::number(dp).rightJustified(2, QLatin1Char('0')) : QString());
                m.AddKey(QStringLiteral("CCTO_ID"), id, true, tSqlMake::String);
                m.Add(QStringLiteral("NIVEL"), dp ? 2 : 1);
                m.Add(QStringLiteral("ICDNOM"), dp ? QStringLiteral("Departamento %1").arg(dp) : QStringLiteral("Planta %1").arg(cc),
                      true, tSqlMake::String);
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
            m.Add(QStringLiteral("ISHDESC"), QStringLiteral("Puesto %1").arg(p), true, tSqlMake::String);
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
            for (int d = 0; d < e.dias; ++d) {
                tSqlMake r;
                r.Inicializa(QStringLiteral("CATALOGO DE ROLES DET"), tSqlMake::Insert);
                r.AddKey(QStringLiteral("Rol_RolCve"), 1);
                r.AddKey(QStringLiteral("Rol_Fecha"), e.inicio.addDays(d), true, tSqlMake::Date);
                r.AddKey(QStringLiteral("Rol_EmpCve"), 0);
                r.Add(QStringLiteral("Rol_Desc"), QVariant(d % 7 == 6), true, tSqlMake::Boolean);
                if (!ejecuta(r)) return false;
            }
        }
        // Holidays: the third Monday of the month and the first of May.
        QDate lunes = QDate(e.inicio.year(), e.inicio.month(), 1);
        while (lunes.dayOfWeek() != 1) lunes = lunes.addDays(1);
        for (const QDate& f : {lunes.addDays(14), QDate(e.inicio.year(), 5, 1)}) {
            tSqlMake m;
            m.Inicializa(QStringLiteral("Catalogo Dias Festivos"), tSqlMake::Insert);
            m.AddKey(QStringLiteral("Fecha"), f, true, tSqlMake::Date);
            m.Add(QStringLiteral("Descripcion"), QStringLiteral("Día festivo"), true, tSqlMake::String);
            if (!ejecuta(m)) return false;
        }
        std::mt19937 rnd(e.semilla);
        const char* paternos[] = {"GARCIA", "HERNANDEZ", "LOPEZ", "MARTINEZ", "PEREZ", "GONZALEZ", "SANCHEZ", "RAMIREZ"};
        const char* nombres[] = {"JUAN", "MARIA", "JOSE", "GUADALUPE", "LUIS", "ANA", "CARLOS", "SOFIA"};
        for (int emp = 1; emp <= e.empleados; ++emp) {
            tSqlMake m;
            m.Inicializa(QStringLiteral("CATALOGO EMPLEADOS"), tSqlMake::Insert);
            m.AddKey(QStringLiteral("NTRAB"), emp);
            m.Add(QStringLiteral("NNOM"),
                  QStringLiteral("%1/%2/%3")
                      .arg(QString::fromLatin1(paternos[rnd() % 8]), QString::fromLatin1(paternos[rnd() % 8]),
                           QString::fromLatin1(nombres[rnd() % 8])),
                  true, tSqlMake::String);
            m.Add(QStringLiteral("NVIGENTE"), QVariant(true), true, tSqlMake::Boolean);
            m.Add(QStringLiteral("NTURNO"), turnoDe(emp));
            m.Add(QStringLiteral("NCCTO"), (emp - 1) % nCctos + 1);
            m.Add(QStringLiteral("NDEP"), (emp - 1) % 3 + 1);
            m.Add(QStringLiteral("NPUESTO_NO"), emp % 5 + 1);
            m.Add(QStringLiteral("NNTAR"), emp);
            m.Add(QStringLiteral("NNOMI"), 1001);
            m.Add(QStringLiteral("NDIASDESC"), QStringLiteral("NNNNNSS"), true, tSqlMake::String);
            m.Add(QStringLiteral("NDESCVARIABLE"), QVariant(emp % 10 == 9), true, tSqlMake::Boolean);
            m.Add(QStringLiteral("NROLCVE"), emp % 10 == 8 ? 1 : 0);
            m.Add(QStringLiteral("MOVTOS"), QStringLiteral("A010120"), true, tSqlMake::String);
            m.Add(QStringLiteral("NIMSS_MOVTOS"), QStringLiteral("A010120").leftJustified(24, QLatin1Char(' ')), true,
                  tSqlMake::String);
            if (!ejecuta(m)) return false;
            if (emp % 10 == 9) {
                // Programmed rest weeks: the rest day moves each week.
                for (int w = 0; w * 7 < e.dias; ++w) {
                    QString mask(7, QLatin1Char('N'));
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
}

QStringList checadas(const Empresa& e)
{
    std::mt19937 rnd(e.semilla + 1);
    QStringList out;
    for (int d = 0; d < e.dias; ++d) {
        const QDate dia = e.inicio.addDays(d);
        QString buf;
        buf.reserve(e.empleados * 4 * 23);
        for (int emp = 1; emp <= e.empleados; ++emp) {
            const TurnoDemo& t = kTurnos[turnoDe(emp) - 1];
            if (dia.dayOfWeek() >= 6 && (!t.finDeSemana || dia.dayOfWeek() == 7)) continue;
            if (rnd() % 40 == 0) continue; // an absence now and then
            const auto hora = [&](int hhmm, int desde, int hasta) {
                const int mins = (hhmm / 100) * 60 + hhmm % 100 + desde + int(rnd() % unsigned(hasta - desde + 1));
                return dia.startOfDay().addSecs(qint64(mins) * 60 + rnd() % 60);
            };
            buf += registro(emp, hora(t.e, -20, 12));
            if (t.cs) {
                buf += registro(emp, hora(t.cs, -5, 5));
                buf += registro(emp, hora(t.ce, -5, 8));
            }
            QDateTime sal = hora(t.s, -5, 40);
            if (t.s < t.e) sal = sal.addDays(1);
            buf += registro(emp, sal);
        }
        out << buf;
    }
    return out;
}

long cuentaChecadas(const QStringList& buffers)
{
    long n = 0;
    for (const QString& b : buffers) n += long(b.size() / 23);
    return n;
}

long colocaChecadas(const QStringList& buffers, Globales::LogBox* log)
{
    clsChecadas c;
    c.Inicializa(log, 1);
    const bool batch = Globales::gbProcesoBatch;
    Globales::gbProcesoBatch = true;
    long n = 0;
    for (const QString& b : buffers) {
        c.AgregarChecadas(b, true, false, false, QDateTime(), false);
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
    }
    Globales::gbProcesoBatch = batch;
    return n;
}

bool cargaDemo(const Empresa& e)
{
    if (!escribeCatalogos(e)) return false;
    ConfigEmpresa().Leer(true);
    colocaChecadas(checadas(e));
    return true;
}

} // namespace kvbench
