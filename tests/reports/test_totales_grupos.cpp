// Every listing with group totals on one fixture (GruposFixture.h), read as a clerk adds it up:
// each group that opens prints its total, and each total is what its rows add up to. A group may
// go without a line of its own only where the listing says so on purpose: a group of fewer rows
// than the listing's minimum, or a group that is the only one inside its parent when the
// parent's total is printed (it would repeat it). Each listing also lists exactly the employees
// of its kind: the rotating employee resting on Tuesday is no absence.
#include "GruposFixture.h"

#include "common/Reportes.h"
#include "core/sPrinter.h"
#include "core/tConfigEmpresa.h"

#include "controls/nCheck.h"
#include "core/Insta.h"
#include "controls/nNavigation.h"
#include "controls/nText.h"
#include "payroll/prenomina/REP_PRENOMINA.h"
#include "reports/daily/AsistenciaDiaria.h"
#include "reports/daily/FaltasDiarias.h"
#include "reports/daily/RetardosDiarios.h"
#include "reports/daily/RetardosFaltas.h"
#include "reports/grids/GraficoGeneral.h"
#include "reports/hours/Comedor.h"
#include "reports/hours/HorasAutorizadas.h"
#include "reports/hours/ListadoHoras.h"
#include "reports/hours/Produccion.h"
#include "reports/hours/SemanalExtras.h"
#include "reports/movements/MovimientosGrid.h"
#include "reports/movements/MovimientosSemanales.h"
#include "reports/movements/NoValidas.h"
#include "core/TCacheNomina.h"
#include "core/tCacheCCostos.h"
#include "personnel/ListadoEmpleados.h"
#include "production/comedor/ReporteComedor.h"
#include "reports/verification/ReporteIncidencias.h"
#include "reports/verification/ReporteIncidencias751.h"
#include "reports/verification/VerificadorIncapacidades.h"
#include "reports/verification/VerificadorPermisos.h"
#include "reports/verification/VerificadorVacaciones.h"

#include <QTemporaryDir>

#include <functional>
#include <map>
#include <set>

using namespace kvtest;

namespace {

enum Nivel { Departamento = 0, CentroCosto = 1, Nomina = 2, General = 3 };
const char* const kNiveles[] = {"department", "cost centre", "payroll", "grand total"};

// One listing: how it runs on the fixture and how its lines read.
struct Listado {
    const char* nombre;
    std::function<bool()> imprime;
    // The total line of each level (none: the listing prints no total at that level). Its value is
    // the number after its last ':' or, when nothing follows it, the sum of the numbers that end
    // the lines under it ("Permisos : 2").
    std::array<const char*, 4> totales;
    // Who has rows of the listed kind, and what each adds to a total (1: totals count employees).
    std::function<bool(long)> listado;
    std::function<double(long)> valor = {}; // none: 1
    bool nivelNomina = true; // the payroll is a level of the groups
    int minimo = 1;          // a group of fewer rows prints no total
    bool unico = false;      // the only group inside its parent may leave its total to the parent's
    bool soloTotales = false; // no rows printed: its totals are those of the listing before it
    // A row line's own value, where the totals add up a column of the rows instead.
    const char* valorFila = nullptr;
    // What else the listing must show.
    std::function<void()> ademas = {};
};

struct Llave {
    long nom = 0, cc = 0, dep = 0;
    auto operator<=>(const Llave&) const = default;
};

class TotalesGruposTest : public GruposTest {
protected:
    QTemporaryDir m_dir;
    // The totals (level, value) of the last detailed listing, for a totals-only one.
    std::vector<std::pair<int, double>> m_cierres;

    static QStringList lineas()
    {
        QStringList l;
        for (int i = 0; i < kv::printer().Paginas(); ++i) l << kv::printer().TextoPagina(i);
        return l;
    }
    Llave llave(const Listado& c, long n, int nivel) const
    {
        const Empleado& e = empleado(n);
        Llave k{c.nivelNomina ? e.nomina : 0, e.cc, e.dep};
        if (nivel >= CentroCosto) k.dep = 0;
        if (nivel >= Nomina) k.cc = 0;
        if (nivel >= General) k.nom = 0;
        return k;
    }
    // The value of a total line: what the pattern's group catches, else the last number after its
    // last ':', or the block of counts under it.
    static std::optional<double> valorTotal(const QStringList& l, qsizetype& i, const QRegularExpressionMatch& m)
    {
        const auto numero = [](QString t) {
            bool ok = false;
            const double d = t.remove(QLatin1Char(',')).toDouble(&ok);
            return ok ? std::optional<double>(d) : std::nullopt;
        };
        if (m.lastCapturedIndex() >= 1 && !m.captured(1).isEmpty()) return numero(m.captured(1));
        const bool bloque = m.lastCapturedIndex() >= 1; // an empty group: the value is the block under it
        const QString s = l[i].trimmed();
        const qsizetype dos = s.lastIndexOf(QLatin1Char(':'));
        if (!bloque && dos >= 0 && !s.mid(dos + 1).trimmed().isEmpty()) return numero(s.mid(dos + 1).trimmed().split(QLatin1Char(' ')).last());
        static const QRegularExpression alFinal(QStringLiteral("\\s(\\d+)$"));
        if (const auto f = alFinal.match(s); !bloque && dos < 0 && f.hasMatch()) return numero(f.captured(1));
        static const QRegularExpression cuenta(QStringLiteral(":\\s*(-?[\\d,]+(?:\\.\\d+)?)\\s*$"));
        double suma = 0;
        bool alguno = false;
        while (i + 1 < l.size()) {
            const auto c = cuenta.match(l[i + 1]);
            if (!c.hasMatch() || l[i + 1].contains(QStringLiteral("Total"))) break;
            suma += numero(c.captured(1)).value_or(0);
            alguno = true;
            ++i;
        }
        return alguno ? std::optional<double>(suma) : std::nullopt;
    }

    void revisa(const Listado& c)
    {
        SCOPED_TRACE(c.nombre);
        kv::printer().setCancelado(false);
        boxes().clear();
        ASSERT_TRUE(c.imprime()) << boxes().prompts().join(QLatin1Char('\n')).toStdString();
        const QStringList l = lineas();
        const std::string texto = l.join(QLatin1Char('\n')).toStdString();
        if (c.ademas) c.ademas();
        guardarReporte(m_dir, QStringLiteral("grupos-%1.pdf").arg(QString::fromLatin1(c.nombre).replace(QRegularExpression(QStringLiteral("\\W+")), QStringLiteral("-"))));

        // Rows and totals in printed order.
        std::vector<long> filas;
        std::map<long, double> valorDe; // with valorFila
        std::vector<std::pair<int, double>> cierres;
        std::map<Llave, double> impresos[4];
        std::map<Llave, int> vecesImpreso[4];
        long ultimo = 0;
        for (qsizetype i = 0; i < l.size(); ++i) {
            int nivel = -1;
            QRegularExpressionMatch m;
            for (int n = 0; n < 4 && nivel < 0; ++n)
                if (c.totales[size_t(n)]) {
                    m = QRegularExpression(QString::fromUtf8(c.totales[size_t(n)])).match(l[i]);
                    if (m.hasMatch()) nivel = n;
                }
            if (nivel < 0) {
                for (long n : nombrados(l[i])) {
                    filas.push_back(n);
                    ultimo = n;
                    if (c.valorFila) {
                        const auto v = QRegularExpression(QString::fromUtf8(c.valorFila)).match(l[i]);
                        EXPECT_TRUE(v.hasMatch()) << "a row without its value: " << l[i].toStdString();
                        valorDe[n] += v.captured(1).toDouble();
                    }
                }
                continue;
            }
            const std::optional<double> v = valorTotal(l, i, m);
            EXPECT_TRUE(v.has_value()) << "a total without its value: " << l[i].toStdString();
            cierres.emplace_back(nivel, v.value_or(-1));
            if (c.soloTotales) continue;
            if (ultimo == 0 && nivel != General) {
                ADD_FAILURE() << "a total before any row: " << l[i].toStdString() << "\n" << texto;
                continue;
            }
            const Llave k = llave(c, ultimo, nivel);
            impresos[nivel][k] = v.value_or(-1);
            ++vecesImpreso[nivel][k];
        }
        // A totals-only listing prints the totals of its detailed listing, in the same order.
        if (c.soloTotales) {
            EXPECT_TRUE(filas.empty()) << texto;
            EXPECT_EQ(cierres, m_cierres) << texto;
            return;
        }
        m_cierres = cierres;

        // Exactly the employees of the listed kind have rows.
        std::set<long> quienes(filas.begin(), filas.end()), esperados;
        for (const Empleado& e : empleados())
            if (c.listado(e.n)) esperados.insert(e.n);
        EXPECT_EQ(quienes, esperados) << texto;

        // What each group's rows add up to, and its employees.
        std::map<Llave, double> suma[4];
        std::map<Llave, std::set<long>> miembros[4];
        for (long n : quienes)
            for (int nivel = 0; nivel < 4; ++nivel) {
                suma[nivel][llave(c, n, nivel)] += c.valorFila ? valorDe[n] : c.valor ? c.valor(n) : 1.0;
                miembros[nivel][llave(c, n, nivel)].insert(n);
            }
        for (int nivel = 0; nivel < 4; ++nivel) {
            if (!c.totales[size_t(nivel)]) continue;
            for (const auto& [k, v] : suma[nivel]) {
                const std::string grupo = std::string(kNiveles[nivel]) + " " + std::to_string(k.nom) + "/" + std::to_string(k.cc) + "/"
                                          + std::to_string(k.dep);
                const auto it = impresos[nivel].find(k);
                if (it != impresos[nivel].end()) {
                    EXPECT_EQ(it->second, v) << grupo << ": its total is not what its rows add up to\n" << texto;
                    EXPECT_EQ(vecesImpreso[nivel][k], 1) << grupo << ": its total is printed more than once\n" << texto;
                    continue;
                }
                if (int(miembros[nivel][k].size()) < c.minimo) continue;
                // The only group inside its parent (and so on up to a printed total), which repeats it.
                bool repetido = false;
                for (int padre = nivel + 1; c.unico && padre < 4; ++padre) {
                    const Llave kp = llave(c, *miembros[nivel][k].begin(), padre);
                    int hermanos = 0;
                    for (const auto& [o, ov] : suma[nivel])
                        if (llave(c, *miembros[nivel][o].begin(), padre) == kp) ++hermanos;
                    if (hermanos > 1) break;
                    if (impresos[padre].count(kp) > 0) repetido = true;
                    if (repetido) break;
                }
                // Or it holds a single group (and so on down), whose printed total is its own.
                for (int hijo = nivel - 1; c.unico && !repetido && hijo >= 0; --hijo) {
                    std::set<Llave> hijos;
                    for (long n : miembros[nivel][k]) hijos.insert(llave(c, n, hijo));
                    if (hijos.size() > 1) break;
                    repetido = impresos[hijo].count(*hijos.begin()) > 0;
                }
                EXPECT_TRUE(repetido) << grupo << " opens with " << miembros[nivel][k].size() << " rows and prints no total\n" << texto;
            }
        }
    }
};

} // namespace

TEST_P(TotalesGruposTest, EveryGroupPrintsItsTotal)
{
    using kv::reports::AsistenciaDiaria;
    using kv::reports::FaltasDiarias;
    using kv::reports::ReporteIncidencias;
    const QDate lunes = kLunes, martes = kLunes.addDays(1);
    const auto todos = [](long) { return true; };
    const auto conExcepciones = [](long n) { return n != kSinFilas; };
    const auto ausentes = [](long n) { return n != kSinFilas && n != kRotativo; };

    AsistenciaDiaria asistencia;
    FaltasDiarias faltas;
    FaltasDiarias::Opciones of;
    of.sel.desde = lunes;
    of.sel.hasta = lunes.addDays(6);
    of.sel.estatus = kv::reports::SeleccionReporte::Todos;
    of.desglose = FaltasDiarias::Departamental;
    ReporteIncidencias incidencias;
    kv::reports::RetardosDiarios retardos;
    kv::reports::RetardosFaltas retardosFaltas;

    const Listado listados[] = {
        {"asistencia diaria",
         [&] {
             AsistenciaDiaria::Opciones o;
             o.sel.desde = o.sel.hasta = lunes;
             o.sel.estatus = kv::reports::SeleccionReporte::Todos;
             o.sel.orden = AsistenciaDiaria::Departamental;
             return asistencia.imprimir(o);
         },
         {"Total asistencia", nullptr, nullptr, nullptr},
         todos},
        {"asistencia semanal",
         [&] {
             AsistenciaDiaria::Opciones o;
             o.sel.estatus = kv::reports::SeleccionReporte::Todos;
             o.sel.orden = AsistenciaDiaria::Departamental;
             o.periodo = QStringLiteral("SEMANA 10");
             return asistencia.imprimirListado(o);
         },
         {"Total Departamento\\s*:\\d+\\s+(\\d+)", "Total Centro de costos\\s*:\\d+\\s+(\\d+)", nullptr, "^\\s*Total asistencia"},
         todos,
         {},
         true,
         1,
         true},
        {"faltas diarias",
         [&] {
             FaltasDiarias::Opciones o = of;
             return faltas.imprimir(o);
         },
         {"Total [Dd]epartamento", "Total Centro de costo", "Total Nómina", "Total faltas :(\\d+)"},
         ausentes},
        {"faltas diarias, totales",
         [&] {
             FaltasDiarias::Opciones o = of;
             o.detalle = false;
             return faltas.imprimir(o);
         },
         {"Total [Dd]epartamento", "Total Centro de costo", "Total Nómina", "Total faltas :(\\d+)"},
         ausentes,
         {},
         true,
         1,
         false,
         true},
        {"faltas diarias 751",
         [&] {
             FaltasDiarias::Opciones o = of;
             return faltas.imprimir(o, FaltasDiarias::Edicion751);
         },
         {"Total [Dd]epartamento", "Total Centro de costo", "Total Nómina", "Total faltas :(\\d+)"},
         ausentes},
        {"retardos diarios 751",
         [&] {
             kv::reports::RetardosDiarios::Opciones o;
             o.sel.desde = o.sel.hasta = lunes;
             o.minutos = 10;
             o.orden = kv::reports::RetardosDiarios::Departamental;
             o.departamental = true;
             return retardos.imprimir(o, kv::reports::RetardosDiarios::Edicion751);
         },
         {"Total Depto :", "Total Ccto :", nullptr, "Total General :"},
         conExcepciones,
         {},
         false,
         2,
         true},
        {"retardos diarios",
         [&] {
             kv::reports::RetardosDiarios::Opciones o;
             o.sel.desde = o.sel.hasta = lunes;
             o.minutos = 10;
             o.orden = kv::reports::RetardosDiarios::Departamental;
             o.departamental = true;
             return retardos.imprimir(o);
         },
         {"Total Depto :", "Total Ccto :", "Total Nómina :", "Total General :"},
         conExcepciones,
         {},
         true,
         2,
         true},
        {"retardos y faltas",
         [&] {
             kv::reports::RetardosFaltas::Opciones o;
             o.sel.desde = lunes;
             o.sel.hasta = lunes.addDays(6);
             o.sel.estatus = kv::reports::SeleccionReporte::Todos;
             o.desglose = kv::reports::RetardosFaltas::Departamental;
             o.detalleYTotales = true;
             return retardosFaltas.imprimir(o);
         },
         {"Total Departemento,", "Total Ctro de costo,", "Total Nómina,", "Total General,"},
         conExcepciones,
         {},
         true,
         2,
         true},
        {"reporte general de movimientos",
         [&] {
             kv::reports::GraficoGeneral::Opciones o;
             o.sel.desde = lunes;
             o.sel.hasta = lunes.addDays(6);
             o.sel.estatus = kv::reports::SeleccionReporte::Todos;
             o.sel.orden = kv::reports::GraficoGeneral::Departamental;
             return kv::reports::GraficoGeneral().imprimir(o, 0);
         },
         {"Total Departamento \\d+: (\\d+)", "Total Centro de costo \\d+: (\\d+)", "Total Nómina \\d+: (\\d+)", "Total General : (\\d+)"},
         todos,
         {},
         true,
         1,
         false,
         false,
         "(\\d+)\\S\\s*$"},
        {"semanal de movimientos",
         [&] {
             kv::reports::MovimientosSemanales::Opciones o;
             o.sel.desde = lunes;
             o.sel.hasta = lunes.addDays(6);
             o.corte = lunes.addDays(6);
             o.sel.estatus = kv::reports::SeleccionReporte::Todos;
             o.sel.orden = kv::reports::MovimientosSemanales::Departamental;
             return kv::reports::MovimientosSemanales().imprimir(o);
         },
         {"Total de empleados (\\d+)", nullptr, nullptr, "Total general de empleados (\\d+)"},
         todos,
         {},
         true,
         2},
        {"movimientos de la semana",
         [&] {
             kv::reports::MovimientosGrid::Opciones o;
             o.sel.desde = lunes;
             o.sel.hasta = lunes.addDays(6);
             o.sel.estatus = kv::reports::SeleccionReporte::Todos;
             o.sel.orden = kv::reports::MovimientosGrid::Departamental;
             return kv::reports::MovimientosGrid().imprimir(o);
         },
         {"Total Departamento,", "Total Centro de costo,", "Total Nómina,", nullptr},
         todos,
         {},
         true,
         2},
        {"checadas no validas",
         [&] {
             kv::reports::NoValidas::Opciones o;
             o.sel.desde = lunes;
             o.sel.hasta = lunes.addDays(6);
             o.sel.estatus = kv::reports::SeleccionReporte::Todos;
             o.sel.orden = kv::reports::NoValidas::Departamental;
             return kv::reports::NoValidas().imprimir(o);
         },
         {"Total Departamento,", "Total Centro de costo,", "Total Nómina,", "Total de empleados:"},
         conExcepciones,
         {},
         true,
         2},
        {"checadas no validas con horas",
         [&] {
             kv::reports::NoValidas::Opciones o;
             o.sel.desde = lunes;
             o.sel.hasta = lunes.addDays(6);
             o.sel.estatus = kv::reports::SeleccionReporte::Todos;
             o.sel.orden = kv::reports::NoValidas::Departamental;
             o.totales = true;
             return kv::reports::NoValidas().imprimir(o);
         },
         {"Total Departamento,", "Total Centro de costo,", "Total Nómina,", nullptr},
         conExcepciones,
         {},
         true,
         2},
        {"entradas y salidas",
         [&] {
             kv::reports::ListadoHoras::Opciones o = kv::reports::ListadoHoras::defaults(kv::reports::ListadoHoras::EntradasSalidas);
             o.desde = lunes;
             o.hasta = lunes.addDays(6);
             o.imprimir = kv::reports::ListadoHoras::Todos;
             o.orden = kv::reports::ListadoHoras::Departamental;
             return kv::reports::ListadoHoras(kv::reports::ListadoHoras::EntradasSalidas).imprimir(o);
         },
         {"Total Departamento,", "Total Centro de costo,", "Total Nómina,", "Total de empleados:"},
         todos},
        {"horas extras",
         [&] {
             kv::reports::ListadoHoras::Opciones o = kv::reports::ListadoHoras::defaults(kv::reports::ListadoHoras::HorasExtras);
             o.saltoHoja = false;
             o.desde = lunes;
             o.hasta = lunes.addDays(6);
             o.imprimir = kv::reports::ListadoHoras::Todos;
             o.orden = kv::reports::ListadoHoras::Departamental;
             return kv::reports::ListadoHoras(kv::reports::ListadoHoras::HorasExtras).imprimir(o);
         },
         {"Total Departamento,", "Total Centro de costo,", "Total Nómina,", nullptr},
         todos,
         {},
         true,
         2},
        {"semanal de horas extras",
         [&] {
             kv::reports::SemanalExtras::Opciones o = kv::reports::SemanalExtras::defaults();
             o.desde = lunes;
             o.hasta = lunes.addDays(6);
             o.imprimir = kv::reports::EstatusReporte::Todos;
             o.orden = kv::reports::SemanalExtras::Departamental;
             return kv::reports::SemanalExtras().imprimir(o);
         },
         {"Total de empleados (\\d+)", nullptr, nullptr, "Total general de empleados (\\d+)"},
         conExcepciones,
         {},
         true,
         2},
        {"horas extras autorizadas",
         [&] {
             kv::reports::HorasAutorizadas::Opciones o = kv::reports::HorasAutorizadas::defaults();
             o.desde = lunes;
             o.hasta = lunes.addDays(6);
             o.imprimir = kv::reports::HorasAutorizadas::Todos;
             o.orden = kv::reports::HorasAutorizadas::Departamental;
             return kv::reports::HorasAutorizadas().imprimir(o);
         },
         {"Total Departamento\\s+\\d+:\\s+(\\d+)", "Total Centro de costos\\s+\\d+:\\s+(\\d+)", nullptr, "Total general:\\s+(\\d+)"},
         conExcepciones,
         {},
         false},
        {"comedor",
         [&] {
             kv::reports::Comedor::Opciones o = kv::reports::Comedor::defaults();
             o.desde = lunes;
             o.hasta = lunes.addDays(6);
             o.imprimir = kv::reports::Comedor::Todos;
             o.orden = kv::reports::Comedor::Departamental;
             return kv::reports::Comedor().imprimir(o);
         },
         {"Total Departamento", "Total Centro de costo", "Total Nómina", "Total General"},
         conExcepciones},
        {"comedor, consumos",
         [&] {
             kv::reports::Comedor::Opciones o = kv::reports::Comedor::defaults();
             o.tipo = kv::reports::Comedor::Consumos;
             o.desde = lunes;
             o.hasta = lunes.addDays(6);
             o.imprimir = kv::reports::Comedor::Todos;
             o.orden = kv::reports::Comedor::Departamental;
             return kv::reports::Comedor().imprimir(o);
         },
         {"Total Departamento\\s+\\d+:\\s+\\d+\\s+(\\d+)", "Total Centro de costo\\s+\\d+:\\s+\\d+\\s+(\\d+)",
          "Total Nómina\\s+\\d+:\\s+\\d+\\s+(\\d+)", "Total General\\s+:\\s+\\d+\\s+(\\d+)"},
         conExcepciones},
        {"produccion",
         [&] {
             kv::reports::Produccion::Opciones o;
             o.sel.desde = lunes;
             o.sel.hasta = lunes.addDays(6);
             o.sel.estatus = kv::reports::SeleccionReporte::Todos;
             o.sel.orden = kv::reports::Produccion::Departamental;
             return kv::reports::Produccion().imprimir(o);
         },
         {"Total Departemento,", "Total Ctro de costo,", "Total Nómina,", "Total General,"},
         todos,
         {},
         true,
         2,
         true},
        {"incidencias",
         [&] {
             ReporteIncidencias::Opciones o;
             o.inicio = lunes;
             o.fin = lunes.addDays(6);
             o.orden = kv::reports::verif::Departamental;
             o.imprimir = kv::reports::verif::Todos;
             return incidencias.imprimir(o);
         },
         {"Total Departamento", "Total Centro de Costo", nullptr, nullptr},
         conExcepciones,
         [](long) { return 2.0; },
         false,
         1,
         true},
        {"incidencias 751",
         [&] {
             ReporteIncidencias::Opciones o;
             o.inicio = lunes;
             o.fin = lunes.addDays(6);
             o.orden = kv::reports::verif::Departamental;
             o.imprimir = kv::reports::verif::Todos;
             const qint16 edicion = Insta::swEmpresa;
             Insta::swEmpresa = Insta::kEdicionZeltamora;
             const bool ok = kv::reports::ReporteZeltamora().imprimir(o);
             Insta::swEmpresa = edicion;
             return ok;
         },
         {"Total Departamento", "Total Centro de Costo", nullptr, nullptr},
         conExcepciones,
         [](long) { return 2.0; },
         false,
         1,
         true},
        {"permisos",
         [&] {
             kv::reports::VerificadorPermisos::Opciones o;
             o.inicio = lunes;
             o.fin = lunes.addDays(6);
             o.orden = kv::reports::verif::Departamental;
             o.imprimir = kv::reports::verif::Todos;
             return kv::reports::VerificadorPermisos().imprimir(o);
         },
         {"Total Departamento\\s+\\d+()$", "Total Centro de costo\\s+\\d+()$", "Total Nómina\\s+\\d+()$", nullptr},
         conExcepciones,
         {},
         true,
         1,
         true},
        {"vacaciones",
         [&] {
             kv::reports::VerificadorVacaciones::Opciones o;
             o.inicio = lunes;
             o.fin = lunes.addDays(6);
             o.orden = kv::reports::verif::Departamental;
             o.imprimir = kv::reports::verif::Todos;
             return kv::reports::VerificadorVacaciones().imprimir(o, 0);
         },
         {"Total [Dd]epartamento", "Total Centro de costo", "Total Nómina", nullptr},
         conExcepciones},
        {"incapacidades",
         [&] {
             kv::reports::VerificadorIncapacidades::Opciones o;
             o.inicio = lunes.addDays(7);
             o.fin = lunes.addDays(13);
             o.orden = kv::reports::verif::Departamental;
             o.imprimir = kv::reports::verif::Todos;
             return kv::reports::VerificadorIncapacidades().imprimir(o);
         },
         {"Total [Dd]epartamento", "Total Centro de costo", "Total Nómina", nullptr},
         conExcepciones},
        {"incapacidades 751",
         [&] {
             kv::reports::VerificadorIncapacidades::Opciones751 o;
             o.inicio = lunes.addDays(7);
             o.fin = lunes.addDays(13);
             o.orden = kv::reports::verif::Departamental;
             o.imprimir = kv::reports::verif::Todos;
             return kv::reports::VerificadorIncapacidades().ReporteZeltamora(o);
         },
         {"Total [Dd]epartamento", "Total Centro de costo", "Total Nómina", nullptr},
         conExcepciones},
        {"consumos de comedor",
         [&] {
             kv::production::comedor::SeleccionConsumos s;
             s.desde = lunes;
             s.hasta = lunes.addDays(6);
             s.orden = kv::production::comedor::SeleccionConsumos::Departamental;
             tCacheCCostos cc;
             cc.Leer();
             TCacheNomina nominas;
             nominas.Leer();
             return kv::production::comedor::ReporteConsumos(cnn(), s, cc, nominas);
         },
         {"^\\s*Total\\s+:\\s*([\\d.,]+)", nullptr, nullptr, nullptr},
         conExcepciones,
         [](long) { return 50.0; },
         true,
         1,
         false,
         false,
         nullptr,
         [] {
             // The next payroll's first department heads its own page, though it shares the
             // department number of the one before.
             for (int i = 0; i < kv::printer().Paginas(); ++i) {
                 const QString pagina = kv::printer().TextoPagina(i).join(QLatin1Char('\n'));
                 if (pagina.contains(QStringLiteral("GOLF"))) {
                     EXPECT_TRUE(pagina.contains(QStringLiteral("1 1 PLANTA - PRODUCCION"))) << pagina.toStdString();
                 }
             }
         }},
        {"empleados",
         [&] {
             kv::personnel::ListadoEmpleados::Opciones o;
             o.imprimir = kv::personnel::ListadoEmpleados::Todos;
             o.orden = kv::personnel::ListadoEmpleados::Departamental;
             return kv::personnel::ListadoEmpleados().imprimir(o, kv::personnel::ListadoEmpleados::Estandar);
         },
         {"Total [Dd]epartamento", "Total Centro de costo", "Total Nómina", nullptr},
         todos},
    };
    Q_UNUSED(martes);
    for (const Listado& c : listados) revisa(c);

    // The pre-payroll listing as its window prints it, with the window's own selection control.
    ajuste(QStringLiteral("ETANTICIP"), QStringLiteral("30"));
    ajuste(QStringLiteral("ITPTIP"), QStringLiteral("SNNNN"));
    ajuste(QStringLiteral("ICDIASLAB"), QStringLiteral("1"));
    ajuste(QStringLiteral("ICFALTAS"), QStringLiteral("2"));
    ConfigEmpresa().Leer(true);
    exec(QStringLiteral("INSERT INTO [CATALOGO CONCEPTOS] (IDCONC, ICNOM) VALUES (1, 'DIAS TRABAJADOS'), (2, 'FALTAS')"));
    // Its employee blocks and its one line of hours per employee ("Imprimir listado").
    for (const bool horas : {false, true}) {
        revisa({horas ? "prenomina, horas" : "prenomina",
                [&] {
                    REP_PRENOMINA ventana;
                    for (nText* t : {ventana.TipoNomina, ventana.Orden}) {
                        const int quiero = t == ventana.Orden ? 2 : 1;
                        for (int i = 1; i <= t->ListCount(); ++i)
                            if (t->ItemData(i).toInt() == quiero) t->setListIndex(i);
                    }
                    ventana.TipoNomina_Click();
                    ventana.MandarImpresion->setValue(true);
                    ventana.ImprimirListado->setValue(horas);
                    ventana.nNavigation1_Click(NavPrint);
                    EXPECT_TRUE(boxes().prompts().isEmpty()) << boxes().prompts().join(QLatin1Char('\n')).toStdString();
                    return kv::printer().Paginas() > 0
                           && kv::printer().TextoPagina(0).join(QLatin1Char('\n')).contains(QStringLiteral("Prenómina"));
                },
                {"Total Departemento,", "Total Ctro de costo,", "Total Nómina,", "Total General, +No. Empleados"},
                todos,
                {},
                true,
                2,
                true});
    }
}

KV_DB_TEST_SUITE(TotalesGruposTest);
