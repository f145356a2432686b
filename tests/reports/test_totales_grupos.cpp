// Every listing with group totals on one fixture (GruposFixture.h), read as a clerk adds it up:
// each group that opens prints its total, and each total is what its rows add up to. A group may
// go without a line of its own only where the listing says so on purpose: a group of fewer rows
// than the listing's minimum, or a group that is the only one inside its parent when the
// parent's total is printed (it would repeat it). Each listing also lists exactly the employees
// of its kind: the rotating employee resting on Tuesday is no absence.
#include "GruposFixture.h"

#include "common/Reportes.h"
#include "controls/nCheck.h"
#include "controls/nNavigation.h"
#include "controls/nText.h"
#include "core/Insta.h"
#include "core/TCacheNomina.h"
#include "core/sPrinter.h"
#include "core/tCacheCCostos.h"
#include "core/tConfigEmpresa.h"
#include "payroll/prenomina/REP_PRENOMINA.h"
#include "personnel/ListadoEmpleados.h"
#include "production/comedor/ReporteComedor.h"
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

// The numeric order doubles as the nesting order: level + 1 is the enclosing group and level - 1
// the group inside it, which is how revisa climbs and descends. The values also index totales,
// kNiveles and the per-level maps, so a new level means changing all of them together.
enum Nivel { Departamento = 0, CentroCosto = 1, Nomina = 2, General = 3 };
const char* const kNiveles[] = {"department", "cost centre", "payroll", "grand total"};

// One listing: how it runs on the fixture and how its lines read.
struct Listado {
    const char* nombre;
    // Runs the listing and tells whether it printed. The pages must still be in kv::printer() when
    // it returns, because revisa and the ademas checks read the text from there.
    std::function<bool()> imprime;
    // The total line of each level (none: the listing prints no total at that level). Its value is
    // the number after its last ':' or, when nothing follows it, the sum of the numbers that end
    // the lines under it ("Permisos : 2").
    std::array<const char*, 4> totales;
    // Who has rows of the listed kind, and what each adds to a total (1: totals count employees).
    std::function<bool(long)> listado;
    std::function<double(long)> valor = {}; // none: 1
    // When false, llave puts 0 in place of the payroll, so the same cost centre and department in
    // two payrolls become one group and their employees are added together.
    bool nivelNomina = true; // the payroll is a level of the groups
    int minimo = 1;          // a group of fewer rows prints no total
    bool unico = false;      // the only group inside its parent may leave its total to the parent's
    bool soloTotales = false; // no rows printed: its totals are those of the listing before it
    // A row line's own value, where the totals add up a column of the rows instead.
    const char* valorFila = nullptr;
    // What else the listing must show.
    std::function<void()> ademas = {};
};

// Identifies a group by numbers, with 0 in the parts that its level does not distinguish. The
// defaulted comparison supplies both the ordering that std::map and std::set need and the equality
// used to find sibling groups.
struct Llave {
    long nom = 0, cc = 0, dep = 0;
    auto operator<=>(const Llave&) const = default;
};

// Runs a listing, reads its printed text back and compares the totals with sums worked out from
// the fixture's employees. State passes between listings through m_cierres, so the order in which
// revisa is called matters.
class TotalesGruposTest : public GruposTest {
protected:
    QTemporaryDir m_dir;
    // The totals (level, value) of the last detailed listing, for a totals-only one.
    std::vector<std::pair<int, double>> m_cierres;

    // Joins the pages into one list, so a group that continues on the next page is read without a
    // break.
    static QStringList lineas()
    {
        QStringList l;
        for (int i = 0; i < kv::printer().Paginas(); ++i) l << kv::printer().TextoPagina(i);
        return l;
    }
    // Builds the key of the group that holds employee n at a level by clearing the parts below
    // that level. Someone in payroll 1002, cost centre 1, department 2 gives 1002/1/2 for the
    // department, 1002/1/0 for the cost centre, 1002/0/0 for the payroll and 0/0/0 for the grand
    // total. The cost centre stays in the department key because department numbers repeat between
    // cost centres.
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
        // Takes its text by value because remove() changes it. Thousands separators go first, so
        // "1,250.00" reads as 1250; text that is not a number gives no value instead of 0, which
        // lets the caller report it.
        const auto numero = [](QString t) {
            bool ok = false;
            const double d = t.remove(QLatin1Char(',')).toDouble(&ok);
            return ok ? std::optional<double>(d) : std::nullopt;
        };
        // A pattern with a filled capture has already picked the right column, so it takes
        // precedence over the guesses by position below.
        if (m.lastCapturedIndex() >= 1 && !m.captured(1).isEmpty()) return numero(m.captured(1));
        const bool bloque = m.lastCapturedIndex() >= 1; // an empty group: the value is the block under it
        const QString s = l[i].trimmed();
        const qsizetype dos = s.lastIndexOf(QLatin1Char(':'));
        // With several colons the last one counts, and after it the last word: "Total Depto : 3"
        // gives 3. If that word is not a number the result is empty and revisa reports the line.
        if (!bloque && dos >= 0 && !s.mid(dos + 1).trimmed().isEmpty()) return numero(s.mid(dos + 1).trimmed().split(QLatin1Char(' ')).last());
        // For lines without a colon, the whole number that ends the line. It is skipped when the
        // pattern has an empty group, since the number there may be the group's own number and not
        // its total.
        static const QRegularExpression alFinal(QStringLiteral("\\s(\\d+)$"));
        if (const auto f = alFinal.match(s); !bloque && dos < 0 && f.hasMatch()) return numero(f.captured(1));
        static const QRegularExpression cuenta(QStringLiteral(":\\s*(-?[\\d,]+(?:\\.\\d+)?)\\s*$"));
        double suma = 0;
        bool alguno = false;
        // Adds up the count lines that follow: "Permisos : 2" and "Vacaciones : 1" give 3. A line
        // containing "Total" ends the block even when it has the same shape, so the next group's
        // total is not swallowed. Because i is the caller's index, advancing it makes revisa
        // resume after the block and not read these lines again.
        while (i + 1 < l.size()) {
            const auto c = cuenta.match(l[i + 1]);
            if (!c.hasMatch() || l[i + 1].contains(QStringLiteral("Total"))) break;
            suma += numero(c.captured(1)).value_or(0);
            alguno = true;
            ++i;
        }
        // A block with no count line gives no value, which is different from a block whose counts
        // add up to 0.
        return alguno ? std::optional<double>(suma) : std::nullopt;
    }

    // Checks one listing in two passes. The first walks the printed lines, telling rows from
    // totals and filing each total under the group of the last employee seen. The second works out
    // from the fixture which groups those employees form and what they add up to, then looks for
    // each group's printed total or an accepted reason for its absence.
    void revisa(const Listado& c)
    {
        SCOPED_TRACE(c.nombre);
        // Listings share the printer and the message boxes. Clearing the prompts before the run
        // keeps a failure message to this listing's own prompts, and the pre-payroll run compares
        // the list of prompts exactly.
        kv::printer().setCancelado(false);
        boxes().clear();
        // A failed ASSERT leaves revisa but not the test body, so the remaining listings are still
        // checked. In that case m_cierres keeps the totals of an earlier listing.
        ASSERT_TRUE(c.imprime()) << boxes().prompts().join(QLatin1Char('\n')).toStdString();
        const QStringList l = lineas();
        const std::string texto = l.join(QLatin1Char('\n')).toStdString();
        // Runs while the printer still holds this listing's pages, which the extra checks read for
        // themselves.
        if (c.ademas) c.ademas();
        // Turns the listing's name into a file name: "faltas diarias, totales" becomes
        // "faltas-diarias-totales". The Unicode option makes accented letters count as word
        // characters, so "nómina" is not split at its accent.
        static const QRegularExpression noPalabra(QStringLiteral("\\W+"), QRegularExpression::UseUnicodePropertiesOption);
        guardarReporte(m_dir, QStringLiteral("grupos-%1.pdf").arg(QString::fromUtf8(c.nombre).replace(noPalabra, QStringLiteral("-"))));

        // Rows and totals in printed order.
        std::vector<long> filas;
        std::map<long, double> valorDe; // with valorFila
        std::vector<std::pair<int, double>> cierres;
        std::map<Llave, double> impresos[4];
        std::map<Llave, int> vecesImpreso[4];
        // The employee of the latest row. Total lines are not matched to groups by the numbers
        // printed on them: a total belongs to the group of the employee listed just before it. 0
        // means that no row has been read yet.
        long ultimo = 0;
        for (qsizetype i = 0; i < l.size(); ++i) {
            int nivel = -1;
            QRegularExpressionMatch m;
            // Levels are tried from the department outwards and the first match wins, so a line
            // counts for one level at most. A pattern that also matches an outer level's line
            // would take that line away from it.
            for (int n = 0; n < 4 && nivel < 0; ++n)
                if (c.totales[size_t(n)]) {
                    m = QRegularExpression(QString::fromUtf8(c.totales[size_t(n)])).match(l[i]);
                    if (m.hasMatch()) nivel = n;
                }
            // A line that matches no total pattern is a row for the employees it names. Headings
            // and other lines that name nobody add nothing.
            if (nivel < 0) {
                for (long n : nombrados(l[i])) {
                    filas.push_back(n);
                    ultimo = n;
                    if (c.valorFila) {
                        const auto v = QRegularExpression(QString::fromUtf8(c.valorFila)).match(l[i]);
                        EXPECT_TRUE(v.hasMatch()) << "a row without its value: " << l[i].toStdString();
                        // Values accumulate by employee because one person may take several lines.
                        // A row without the value has already failed above and adds 0 here.
                        valorDe[n] += v.captured(1).toDouble();
                    }
                }
                continue;
            }
            // May move i forward past a block of counts. A missing value is stored as -1, which
            // cannot equal a sum of rows, as these are never negative.
            const std::optional<double> v = valorTotal(l, i, m);
            EXPECT_TRUE(v.has_value()) << "a total without its value: " << l[i].toStdString();
            cierres.emplace_back(nivel, v.value_or(-1));
            // Without rows there is no last employee to give the total a group, so for a
            // totals-only listing just the sequence of levels and values is kept.
            if (c.soloTotales) continue;
            if (ultimo == 0 && nivel != General) {
                ADD_FAILURE() << "a total before any row: " << l[i].toStdString() << "\n" << texto;
                continue;
            }
            const Llave k = llave(c, ultimo, nivel);
            // A second total for the same group overwrites the first here, so the counter beside
            // it is what reveals a group that was closed twice.
            impresos[nivel][k] = v.value_or(-1);
            ++vecesImpreso[nivel][k];
        }
        // A totals-only listing prints the totals of its detailed listing, in the same order.
        if (c.soloTotales) {
            // The comparison is with the last detailed listing checked, so a totals-only entry has
            // to come right after its detailed one in the table. Returning here leaves m_cierres
            // untouched.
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
                // The employee's amount comes from the values read on his rows, else from the
                // listing's fixed amount, else it is 1. With a fixed amount of 2, a department of
                // two employees must print 4. Groups come from the fixture's data and not from the
                // printed headings, so an employee printed in the wrong group upsets the sums.
                suma[nivel][llave(c, n, nivel)] += c.valorFila ? valorDe[n] : c.valor ? c.valor(n) : 1.0;
                miembros[nivel][llave(c, n, nivel)].insert(n);
            }
        for (int nivel = 0; nivel < 4; ++nivel) {
            // A level without a pattern asks for nothing here. It may still be passed through
            // while looking for a parent or a child that prints the total.
            if (!c.totales[size_t(nivel)]) continue;
            for (const auto& [k, v] : suma[nivel]) {
                const std::string grupo = std::string(kNiveles[nivel]) + " " + std::to_string(k.nom) + "/" + std::to_string(k.cc) + "/"
                                          + std::to_string(k.dep);
                const auto it = impresos[nivel].find(k);
                if (it != impresos[nivel].end()) {
                    // The doubles are compared exactly. That works because the expected amounts
                    // are sums of whole numbers, which a double holds without rounding at this
                    // size.
                    EXPECT_EQ(it->second, v) << grupo << ": its total is not what its rows add up to\n" << texto;
                    EXPECT_EQ(vecesImpreso[nivel][k], 1) << grupo << ": its total is printed more than once\n" << texto;
                    continue;
                }
                // The minimum is compared with the number of different employees, not with printed
                // lines. With a minimum of 2, a department of one may omit its total, but if it
                // does print one the value has already been checked above.
                if (int(miembros[nivel][k].size()) < c.minimo) continue;
                // The only group inside its parent (and so on up to a printed total), which repeats it.
                bool repetido = false;
                // Climbs from the group to its parents, counting the groups of its own level that
                // share each parent; the group itself is counted, so 1 means it is alone. A
                // department alone in its cost centre may rely on the cost centre's total or, if
                // that is not printed either, on the payroll's, as long as it is also alone there.
                // The first parent holding a second group ends the search, since from there on the
                // totals differ.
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
                    // The same reasoning downwards: a cost centre whose employees all belong to
                    // one department is covered by that department's printed total. Two or more
                    // children end the search, because no single child's total equals the group's.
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

// Runs the listings one after another on the same data, so their order counts: a totals-only entry
// follows its detailed one, the canteen row for the next week is added late, and the pre-payroll
// settings are written once the table is finished.
TEST_P(TotalesGruposTest, EveryGroupPrintsItsTotal)
{
    using namespace kv::reports;
    const QDate lunes = kLunes, domingo = kLunes.addDays(6);
    const auto todos = [](long) { return true; };
    // These filters state who must appear. The employee kSinFilas has no lines in the listings of
    // exceptions, and the absences also leave out kRotativo, whose Tuesday is a rest day.
    const auto conExcepciones = [](long n) { return n != kSinFilas; };
    const auto ausentes = [](long n) { return n != kSinFilas && n != kRotativo; };
    // The week, every employee's status, in the departmental order (3 in every listing).
    const auto semana = [&](SeleccionReporte& s) {
        s.desde = lunes;
        s.hasta = domingo;
        s.estatus = SeleccionReporte::Todos;
        s.orden = 3;
    };
    // Generic because the hours listings have option types of their own that share these field
    // names.
    const auto semanaHoras = [&](auto& o) {
        o.desde = lunes;
        o.hasta = domingo;
        o.imprimir = EstatusReporte::Todos;
        o.orden = 3;
    };
    // Takes the first day as a parameter because the sick-leave listings are run on the week after
    // the others. The range is inclusive, so six days later makes a full week.
    const auto verificador = [&](verif::Seleccion& o, const QDate& desde) {
        o.inicio = desde;
        o.fin = desde.addDays(6);
        o.orden = verif::Departamental;
        o.imprimir = verif::Todos;
    };
    // The edition is a global setting, so it is put back after the run; otherwise the listings
    // that follow would print under this edition.
    const auto edicion751 = [](const std::function<bool()>& f) {
        const qint16 antes = Insta::swEmpresa;
        Insta::swEmpresa = Insta::kEdicionZeltamora;
        const bool ok = f();
        Insta::swEmpresa = antes;
        return ok;
    };
    // With detalle false the same selection prints its totals without rows, which is what the
    // totals-only entry compares with the run before it.
    const auto faltas = [&](bool detalle, FaltasDiarias::Cuerpo cuerpo, bool sinNomina = false) {
        FaltasDiarias::Opciones o;
        semana(o.sel);
        o.desglose = FaltasDiarias::Departamental;
        o.detalle = detalle;
        o.sinNomina = sinNomina;
        return FaltasDiarias().imprimir(o, cuerpo);
    };
    const auto retardos = [&](RetardosDiarios::Cuerpo cuerpo) {
        RetardosDiarios::Opciones o;
        // A single day, so each late employee is expected to count once.
        o.sel.desde = o.sel.hasta = lunes;
        o.minutos = 10;
        o.orden = RetardosDiarios::Departamental;
        o.departamental = true;
        return RetardosDiarios().imprimir(o, cuerpo);
    };
    const auto horas = [&](ListadoHoras::Variante v) {
        // The defaults of the variant come first and the week is written over them; the other way
        // round the selection would be lost.
        ListadoHoras::Opciones o = ListadoHoras::defaults(v);
        semanaHoras(o);
        o.saltoHoja = false;
        return ListadoHoras(v).imprimir(o);
    };
    const auto comedor = [&](Comedor::Tipo tipo) {
        Comedor::Opciones o = Comedor::defaults();
        semanaHoras(o);
        o.tipo = tipo;
        return Comedor().imprimir(o);
    };
    const auto incidencias = [&](bool e751) {
        ReporteIncidencias::Opciones o;
        verificador(o, lunes);
        return e751 ? edicion751([&] { return ReporteZeltamora().imprimir(o); }) : ReporteIncidencias().imprimir(o);
    };
    const auto noValidas = [&](bool conHoras) {
        NoValidas::Opciones o;
        semana(o.sel);
        o.totales = conHoras;
        return NoValidas().imprimir(o);
    };
    // The canteen consumptions of the week from desde, in the departmental order.
    const auto consumos = [&](const QDate& desde) {
        kv::production::comedor::SeleccionConsumos s;
        s.desde = desde;
        s.hasta = desde.addDays(6);
        s.orden = kv::production::comedor::SeleccionConsumos::Departamental;
        // Both catalogues are read on each call, before the report receives them.
        tCacheCCostos cc;
        cc.Leer();
        TCacheNomina nominas;
        nominas.Leer();
        return kv::production::comedor::ReporteConsumos(cnn(), s, cc, nominas);
    };
    // This listing's totals are checked for the department alone. The capture accepts thousands
    // separators and decimals, which valorTotal turns into a number: two employees at 50 each must
    // print 100.
    const std::array<const char*, 4> consumosTotales{"^\\s*Total\\s+:\\s*([\\d.,]+)", nullptr, nullptr, nullptr};
    // Each employee's consumptions stand on a page headed by his own cost centre and department,
    // also where the next payroll's first department shares the number of the one before.
    const auto consumosEnSuGrupo = [] {
        // Headings by cost centre and department. A group missing here makes at() throw, so a new
        // cost centre or department in the fixture needs an entry in this map.
        static const std::map<std::pair<int, int>, const char*> nombres{
            {{1, 1}, "PLANTA - PRODUCCION"}, {{1, 2}, "PLANTA - ALMACEN"}, {{2, 1}, "OFICINAS - VENTAS"}, {{3, 1}, "BODEGA - EMBARQUES"}};
        for (int i = 0; i < kv::printer().Paginas(); ++i) {
            const QStringList lineas = kv::printer().TextoPagina(i);
            const QString pagina = lineas.join(QLatin1Char('\n'));
            for (const QString& l : lineas)
                for (long n : nombrados(l)) {
                    const Empleado& e = empleado(n);
                    // Looks for the employee's own heading anywhere on his page. The word boundary
                    // prevents cost centre 11 from passing as cost centre 1.
                    const QRegularExpression grupo(
                        QStringLiteral("\\b%1\\s+%2 %3").arg(e.cc).arg(e.dep).arg(QString::fromLatin1(nombres.at({e.cc, e.dep}))));
                    EXPECT_TRUE(grupo.match(pagina).hasMatch()) << e.palabra << " under another heading:\n" << pagina.toStdString();
                }
        }
    };
    // Each employee's lines stand under the last group heading before them, which names his own
    // payroll, cost centre and department ("1002  1  1  PLANTA - PRODUCCION").
    const auto bajoSuEncabezado = [] {
        // Three numbers and two names in capitals with nothing after them, so ordinary rows do not
        // pass for headings. The group lasts until the next heading, across pages too, and starts
        // as 0/0/0, which makes an employee printed before any heading fail.
        static const QRegularExpression encabezado(QStringLiteral("^\\s*(\\d+)\\s+(\\d+)\\s+(\\d+)\\s+[A-Z]+ - [A-Z]+\\s*$"));
        Llave grupo;
        for (const QString& l : lineas()) {
            if (const auto m = encabezado.match(l); m.hasMatch()) {
                grupo = {m.captured(1).toLong(), m.captured(2).toLong(), m.captured(3).toLong()};
                continue;
            }
            for (long n : nombrados(l)) {
                const Empleado& e = empleado(n);
                EXPECT_EQ(grupo, (Llave{e.nomina, e.cc, e.dep}))
                    << e.palabra << " under the heading of " << grupo.nom << "/" << grupo.cc << "/" << grupo.dep << ": " << l.toStdString();
            }
        }
    };
    // The grand total has a capture because its number is wanted directly after the colon; the
    // other three are left to valorTotal's reading by position.
    const std::array<const char*, 4> faltasTotales{"Total [Dd]epartamento", "Total Centro de costo", "Total Nómina", "Total faltas :(\\d+)"};
    const std::array<const char*, 4> conteos{"Total Departamento,", "Total Centro de costo,", "Total Nómina,", nullptr};
    // The patterns must match the printed text letter by letter, spelling included. If one stops
    // matching, its total lines are no longer recognised and groups are reported as having no
    // total.
    const std::array<const char*, 4> motor{"Total Departemento,", "Total Ctro de costo,", "Total Nómina,", "Total General,"};
    const std::array<const char*, 4> verificadores{"Total [Dd]epartamento", "Total Centro de costo", "Total Nómina", nullptr};
    const std::array<const char*, 4> kinds{"Total Departamento", "Total Centro de Costo", nullptr, nullptr};

    // The entries run in this order and the fields they leave out keep the defaults declared in
    // Listado. Designated initialisers must follow the order of declaration there.
    const Listado listados[] = {
        {.nombre = "asistencia diaria",
         .imprime =
             [&] {
                 AsistenciaDiaria::Opciones o;
                 semana(o.sel);
                 // Set after semana, which would otherwise put the end back to Sunday: this
                 // listing covers Monday alone.
                 o.sel.hasta = lunes;
                 return AsistenciaDiaria().imprimir(o);
             },
         .totales = {"Total asistencia", nullptr, nullptr, nullptr},
         .listado = todos},
        {.nombre = "asistencia diaria sin nómina",
         .imprime =
             [&] {
                 AsistenciaDiaria::Opciones o;
                 semana(o.sel);
                 o.sel.hasta = lunes;
                 o.sinNomina = true;
                 return AsistenciaDiaria().imprimir(o);
             },
         .totales = {"Total asistencia", nullptr, nullptr, nullptr},
         .listado = todos,
         .nivelNomina = false},
        {.nombre = "asistencia semanal",
         .imprime =
             [&] {
                 // The captures of this entry take the second number after the colon: from "Total
                 // Departamento :12  4  9" they read 4. Without them valorTotal would take the
                 // last number, 9.
                 AsistenciaDiaria::Opciones o;
                 semana(o.sel);
                 o.periodo = QStringLiteral("SEMANA 10");
                 return AsistenciaDiaria().imprimirListado(o);
             },
         .totales = {"Total Departamento\\s*:\\d+\\s+(\\d+)", "Total Centro de costos\\s*:\\d+\\s+(\\d+)", nullptr, "^\\s*Total asistencia"},
         .listado = todos,
         .unico = true},
        {.nombre = "faltas diarias", .imprime = [&] { return faltas(true, FaltasDiarias::Estandar); }, .totales = faltasTotales, .listado = ausentes},
        {.nombre = "faltas diarias, totales",
         .imprime = [&] { return faltas(false, FaltasDiarias::Estandar); },
         .totales = faltasTotales,
         .listado = ausentes,
         .soloTotales = true},
        // "Distribuir por nómina": cost centres and departments across payrolls.
        {.nombre = "faltas diarias sin nómina",
         .imprime = [&] { return faltas(true, FaltasDiarias::Estandar, true); },
         .totales = {faltasTotales[0], faltasTotales[1], nullptr, faltasTotales[3]},
         .listado = ausentes,
         .nivelNomina = false},
        {.nombre = "faltas diarias 751", .imprime = [&] { return faltas(true, FaltasDiarias::Edicion751); }, .totales = faltasTotales, .listado = ausentes},
        {.nombre = "retardos diarios",
         .imprime = [&] { return retardos(RetardosDiarios::Estandar); },
         .totales = {"Total Depto :", "Total Ccto :", "Total Nómina :", "Total General :"},
         .listado = conExcepciones,
         .minimo = 2,
         .unico = true},
        {.nombre = "retardos diarios 751",
         .imprime = [&] { return retardos(RetardosDiarios::Edicion751); },
         .totales = {"Total Depto :", "Total Ccto :", nullptr, "Total General :"},
         .listado = conExcepciones,
         .nivelNomina = false,
         .minimo = 2,
         .unico = true},
        {.nombre = "retardos y faltas",
         .imprime =
             [&] {
                 RetardosFaltas::Opciones o;
                 semana(o.sel);
                 o.desglose = RetardosFaltas::Departamental;
                 o.detalleYTotales = true;
                 return RetardosFaltas().imprimir(o);
             },
         .totales = motor,
         .listado = conExcepciones,
         .minimo = 2,
         .unico = true},
        {.nombre = "retardos y faltas sin nómina",
         .imprime =
             [&] {
                 RetardosFaltas::Opciones o;
                 semana(o.sel);
                 o.desglose = RetardosFaltas::Departamental;
                 o.detalleYTotales = true;
                 o.sinNomina = true;
                 return RetardosFaltas().imprimir(o);
             },
         .totales = motor,
         .listado = conExcepciones,
         .nivelNomina = false,
         .minimo = 2,
         .unico = true},
        {.nombre = "reporte general de movimientos",
         .imprime =
             [&] {
                 // Here the totals add up a column and not employees. valorFila takes the digits
                 // before the line's last character, so a row ending in "12*" adds 12 to its
                 // employee and to each group above him.
                 GraficoGeneral::Opciones o;
                 semana(o.sel);
                 return GraficoGeneral().imprimir(o, 0);
             },
         .totales = {"Total Departamento \\d+: (\\d+)", "Total Centro de costo \\d+: (\\d+)", "Total Nómina \\d+: (\\d+)", "Total General : (\\d+)"},
         .listado = todos,
         .valorFila = "(\\d+)\\S\\s*$"},
        {.nombre = "semanal de movimientos",
         .imprime =
             [&] {
                 MovimientosSemanales::Opciones o;
                 semana(o.sel);
                 // A cut-off on Sunday brings the whole week into the report. Departments of one
                 // employee print no count line, hence the minimum of 2; the general count is
                 // still required.
                 o.corte = domingo;
                 return MovimientosSemanales().imprimir(o);
             },
         .totales = {"Total de empleados (\\d+)", nullptr, nullptr, "Total general de empleados (\\d+)"},
         .listado = todos,
         .minimo = 2},
        {.nombre = "movimientos de la semana",
         .imprime =
             [&] {
                 MovimientosGrid::Opciones o;
                 semana(o.sel);
                 return MovimientosGrid().imprimir(o);
             },
         .totales = conteos,
         .listado = todos,
         .minimo = 2},
        {.nombre = "checadas no validas",
         .imprime = [&] { return noValidas(false); },
         .totales = {conteos[0], conteos[1], conteos[2], "Total de empleados:"},
         .listado = conExcepciones,
         .minimo = 2},
        {.nombre = "checadas no validas con horas", .imprime = [&] { return noValidas(true); }, .totales = conteos, .listado = conExcepciones, .minimo = 2},
        {.nombre = "entradas y salidas",
         .imprime = [&] { return horas(ListadoHoras::EntradasSalidas); },
         .totales = {conteos[0], conteos[1], conteos[2], "Total de empleados:"},
         .listado = todos},
        {.nombre = "horas extras", .imprime = [&] { return horas(ListadoHoras::HorasExtras); }, .totales = conteos, .listado = todos, .minimo = 2},
        {.nombre = "semanal de horas extras",
         .imprime =
             [&] {
                 SemanalExtras::Opciones o = SemanalExtras::defaults();
                 semanaHoras(o);
                 return SemanalExtras().imprimir(o);
             },
         .totales = {"Total de empleados (\\d+)", nullptr, nullptr, "Total general de empleados (\\d+)"},
         .listado = conExcepciones,
         .minimo = 2},
        {.nombre = "horas extras autorizadas",
         .imprime =
             [&] {
                 HorasAutorizadas::Opciones o = HorasAutorizadas::defaults();
                 semanaHoras(o);
                 return HorasAutorizadas().imprimir(o);
             },
         .totales = {"Total Departamento\\s+\\d+:\\s+(\\d+)", "Total Centro de costos\\s+\\d+:\\s+(\\d+)", nullptr, "Total general:\\s+(\\d+)"},
         .listado = conExcepciones,
         .nivelNomina = false},
        {.nombre = "comedor",
         .imprime = [&] { return comedor(Comedor::Normales); },
         .totales = {"Total Departamento", "Total Centro de costo", "Total Nómina", "Total General"},
         .listado = conExcepciones},
        // The meals of the day shift, under "Comida".
        {.nombre = "comedor, consumos",
         .imprime = [&] { return comedor(Comedor::Consumos); },
         .totales = {"Total Departamento\\s+\\d+:\\s+\\d+\\s+(\\d+)", "Total Centro de costo\\s+\\d+:\\s+\\d+\\s+(\\d+)",
                     "Total Nómina\\s+\\d+:\\s+\\d+\\s+(\\d+)", "Total General\\s+:\\s+\\d+\\s+(\\d+)"},
         .listado = conExcepciones},
        {.nombre = "produccion",
         .imprime =
             [&] {
                 // Uses the same total texts as the lateness and absence listing, and like it may
                 // leave out the total of a group that is alone in its parent.
                 Produccion::Opciones o;
                 semana(o.sel);
                 return Produccion().imprimir(o);
             },
         .totales = motor,
         .listado = todos,
         .minimo = 2,
         .unico = true},
        // Each employee's permit and vacation: two lines.
        {.nombre = "incidencias",
         .imprime = [&] { return incidencias(false); },
         .totales = kinds,
         .listado = conExcepciones,
         .valor = [](long) { return 2.0; },
         .nivelNomina = false,
         .unico = true,
         .ademas = bajoSuEncabezado},
        {.nombre = "incidencias 751",
         .imprime = [&] { return incidencias(true); },
         .totales = kinds,
         .listado = conExcepciones,
         .valor = [](long) { return 2.0; },
         .nivelNomina = false,
         .unico = true,
         .ademas = bajoSuEncabezado},
        {.nombre = "permisos",
         .imprime =
             [&] {
                 // The empty group in these patterns tells valorTotal that the value is the block
                 // of counts below. Without it, "Total Departamento 2" would be read as a total of
                 // 2, which is the department's number.
                 VerificadorPermisos::Opciones o;
                 verificador(o, lunes);
                 return VerificadorPermisos().imprimir(o);
             },
         .totales = {"Total Departamento\\s+\\d+()$", "Total Centro de costo\\s+\\d+()$", "Total Nómina\\s+\\d+()$", nullptr},
         .listado = conExcepciones,
         .unico = true},
        {.nombre = "vacaciones",
         .imprime =
             [&] {
                 VerificadorVacaciones::Opciones o;
                 verificador(o, lunes);
                 return VerificadorVacaciones().imprimir(o, 0);
             },
         .totales = verificadores,
         .listado = conExcepciones},
        {.nombre = "incapacidades",
         .imprime =
             [&] {
                 VerificadorIncapacidades::Opciones o;
                 // The sick leaves are looked for in the following week, unlike the permits and
                 // vacations, which are taken from the first one.
                 verificador(o, lunes.addDays(7));
                 return VerificadorIncapacidades().imprimir(o);
             },
         .totales = verificadores,
         .listado = conExcepciones},
        {.nombre = "incapacidades 751",
         .imprime =
             [&] {
                 VerificadorIncapacidades::Opciones751 o;
                 verificador(o, lunes.addDays(7));
                 return VerificadorIncapacidades().ReporteZeltamora(o);
             },
         .totales = verificadores,
         .listado = conExcepciones},
        {.nombre = "consumos de comedor",
         .imprime = [&] { return consumos(lunes); },
         .totales = consumosTotales,
         .listado = conExcepciones,
         .valor = [](long) { return 50.0; },
         .ademas = consumosEnSuGrupo},
        // Next week only INDIA eats: every group before his opens without a line, the last of
        // them in another payroll and cost centre with his department number.
        {.nombre = "consumos de comedor, semana siguiente",
         .imprime =
             [&] {
                 const QDate otroLunes = lunes.addDays(7);
                 // The consumption is added inside the run, so it does not exist for the listings
                 // before this one. Its employee is then the one expected row, with a department
                 // total of 50.
                 consumo(kSinFilas, otroLunes);
                 return consumos(otroLunes);
             },
         .totales = consumosTotales,
         .listado = [](long n) { return n == kSinFilas; },
         .valor = [](long) { return 50.0; },
         .ademas = consumosEnSuGrupo},
        {.nombre = "empleados",
         .imprime =
             [&] {
                 kv::personnel::ListadoEmpleados::Opciones o;
                 o.imprimir = kv::personnel::ListadoEmpleados::Todos;
                 o.orden = kv::personnel::ListadoEmpleados::Departamental;
                 return kv::personnel::ListadoEmpleados().imprimir(o, kv::personnel::ListadoEmpleados::Estandar);
             },
         .totales = verificadores,
         .listado = todos},
    };
    // Keep the loop in table order: each detailed run leaves its totals in m_cierres for a
    // totals-only entry after it.
    for (const Listado& c : listados) revisa(c);

    // The pre-payroll listing as its window prints it, with the window's own selection control:
    // its employee blocks and its one line of hours per employee ("Imprimir listado").
    ajuste(QStringLiteral("ETANTICIP"), QStringLiteral("30"));
    ajuste(QStringLiteral("ITPTIP"), QStringLiteral("SNNNN"));
    ajuste(QStringLiteral("ICDIASLAB"), QStringLiteral("1"));
    ajuste(QStringLiteral("ICFALTAS"), QStringLiteral("2"));
    // The settings were written to the database, so the configuration is read again before the
    // window is created and uses them.
    ConfigEmpresa().Leer(true);
    // Concepts 1 and 2 carry the numbers stored above in ICDIASLAB and ICFALTAS, so they should be
    // changed together.
    exec(QStringLiteral("INSERT INTO [CATALOGO CONCEPTOS] (IDCONC, ICNOM) VALUES (1, 'DIAS TRABAJADOS'), (2, 'FALTAS')"));
    for (const bool horasListado : {false, true}) {
        revisa({.nombre = horasListado ? "prenomina, horas" : "prenomina",
                .imprime =
                    [&] {
                        // The window lives for this run alone. The pages stay in the printer after
                        // it is destroyed, which lets revisa read them.
                        REP_PRENOMINA ventana;
                        for (nText* t : {ventana.TipoNomina, ventana.Orden}) {
                            const int quiero = t == ventana.Orden ? 2 : 1;
                            // Options are chosen by their item data and not by their position, so
                            // reordering a list does not change the run. Positions start at 1, and
                            // if no item holds the wanted value the selection stays as it was.
                            for (int i = 1; i <= t->ListCount(); ++i)
                                if (t->ItemData(i).toInt() == quiero) t->setListIndex(i);
                        }
                        // The handler is called directly after the type is chosen and before the
                        // print options are set and the run is started.
                        ventana.TipoNomina_Click();
                        ventana.MandarImpresion->setValue(true);
                        ventana.ImprimirListado->setValue(horasListado);
                        ventana.nNavigation1_Click(NavPrint);
                        // The run's warnings are listed after the totals, and the clerk is told so.
                        EXPECT_EQ(boxes().prompts(), QStringList {QStringLiteral("Se detectaron errores. La lista se encuentra en la última hoja.")});
                        // The click handler gives no result to test, so success means that there
                        // are pages and that the first one carries the report's name.
                        return kv::printer().Paginas() > 0
                               && kv::printer().TextoPagina(0).join(QLatin1Char('\n')).contains(QStringLiteral("Prenómina"));
                    },
                .totales = {motor[0], motor[1], motor[2], "Total General, +No. Empleados"},
                .listado = todos,
                .minimo = 2,
                .unico = true,
                // "Hrs Norm." holds the hours of the days worked (Monday's 8.5 and Wednesday's 9,
                // the rotating one's Saturday too, five full days of the one always on time).
                .ademas = horasListado ? std::function<void()>([] {
                    // Anchored at the end of the line, it captures the fifth number from the
                    // right, with at least three whole numbers before it. A line ending in "5 2 0
                    // 17.5 0 0 0 0" gives 17.5.
                    static const QRegularExpression normales(QStringLiteral("\\s\\d+\\s+\\d+\\s+\\d+\\s+([\\d.]+)(?:\\s+[\\d.]+){4}\\s*$"));
                    int vistos = 0;
                    for (int i = 0; i < kv::printer().Paginas(); ++i)
                        for (const QString& l : kv::printer().TextoPagina(i))
                            for (long n : nombrados(l)) {
                                const auto m = normales.match(l);
                                if (!m.hasMatch()) continue; // the warnings under the listing
                                // Monday and Wednesday make 8.5 + 9 = 17.5; the rotating
                                // employee's Saturday adds 9 for 26.5; five full days of 9 make
                                // 45.
                                EXPECT_EQ(m.captured(1).toDouble(), n == kSinFilas ? 45.0 : n == kRotativo ? 26.5 : 17.5) << l.toStdString();
                                ++vistos;
                            }
                    // Lines that do not match are skipped, so without this count a changed layout
                    // would pass with nothing compared. It also requires exactly one line of hours
                    // per employee on average, the total being the number of employees.
                    EXPECT_EQ(vistos, int(empleados().size()));
                })
                                       : std::function<void()>()});
    }
}

KV_DB_TEST_SUITE(TotalesGruposTest);
