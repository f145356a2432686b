// Pre-payroll run options: the stored formats, the window's lists, reading and writing the
// settings rows, the loaders of the window state and the calculation period, on both engines.
#include "common/TestDb.h"
#include "core/RutinasAsistencia.h"
#include "core/Sql.h"
#include "core/tCatClasesLaborales.h"
#include "core/tCatPeriodos.h"
#include "core/tUsuarios.h"
#include "payroll/prenomina/OpcionesPrenomina.h"
#include "personnel/SchemaPersonnel.h"

#include <gtest/gtest.h>

namespace prenomina_opciones {

using kv::payroll::OpcionesPrenomina;

// Checks pre-payroll settings in two layers. The plain TEST cases need no database: the format
// ones compose a stored string from an options object and apply it to another, so what arrives can
// only have travelled through the text. The TEST_P cases insert rows or call the saving functions,
// then read the result through the loaders. They share the current user behind Usuario(), which
// must hold a period number for a payroll type before that type's calculation period is requested,
// and which the fixture closes after each test.
TEST(PrenominaOpciones, RedondeoAEnteros)
{
    // Halves move away from zero on both sides, so 1.5 gives 2 and -1.5 gives -2. A value just
    // short of a half also goes up: 2.4998 gives 3, while 2.4996 is too far below and stays at 2.
    const struct {
        double x, r;
    } casos[] = {{0, 0}, {1.4, 1}, {1.5, 2}, {-1.5, -2}, {-1.4, -1}, {2.4998, 3}, {2.4996, 2}, {7, 7}};
    for (const auto& c : casos) EXPECT_EQ(RutinasAsistencia::FNredo0(c.x), c.r) << c.x;
}

TEST(PrenominaOpciones, RepPrenom)
{
    OpcionesPrenomina o;
    o.archivoSalida = QStringLiteral("/tmp/pre.pre");
    o.exportarArchivo = true;
    o.tipoNomina = 2;
    o.mandarImpresion = false;
    o.selEmpresa = QStringLiteral("3");
    o.selCentroCosto = QStringLiteral("1-4");
    o.selEmpleado = QStringLiteral("7");
    o.usarTabs = true;
    o.archivoSAP = true;
    // Fields are found by position, so an unused one still needs its separator: the empty eighth
    // field between "1-4" and "7" keeps the employee selection ninth.
    const QString guardado = kv::payroll::componeRepPrenom(o);
    EXPECT_EQ(guardado, QStringLiteral("/tmp/pre.pre|1|0|2|0|3|1-4||7|0|1|0|1"));

    // A new object, so a field that the stored row does not restore shows its default instead of
    // the value held in o.
    OpcionesPrenomina r;
    kv::payroll::aplicaRepPrenom(guardado, r);
    EXPECT_EQ(r.archivoSalida, o.archivoSalida);
    EXPECT_TRUE(r.exportarArchivo);
    EXPECT_EQ(r.tipoNomina, 2);
    EXPECT_EQ(r.selEmpresa, QStringLiteral("3"));
    EXPECT_TRUE(r.usarTabs && r.archivoSAP && !r.exportarTxt && !r.exportarMovimientos);
    // The selections of fields 7 to 9 and the print flag are not restored.
    EXPECT_TRUE(r.selCentroCosto.isEmpty() && r.selEmpleado.isEmpty());
    // The source object had this flag off; finding it on proves the stored 0 was not applied.
    EXPECT_TRUE(r.mandarImpresion);

    // A blank row restores nothing; a short one only what it holds.
    OpcionesPrenomina b;
    b.archivoSalida = QStringLiteral("x");
    // One space counts as a blank row and not as a file name, so the earlier "x" survives.
    kv::payroll::aplicaRepPrenom(QStringLiteral(" "), b);
    EXPECT_EQ(b.archivoSalida, QStringLiteral("x"));
    // Only the first two fields exist here. They overwrite "x" and turn the export on, while the
    // payroll type keeps its initial 0.
    kv::payroll::aplicaRepPrenom(QStringLiteral("a.pre|1"), b);
    EXPECT_EQ(b.archivoSalida, QStringLiteral("a.pre"));
    EXPECT_TRUE(b.exportarArchivo);
    EXPECT_EQ(b.tipoNomina, 0);
}

TEST(PrenominaOpciones, ErroresEIgnorarFalta)
{
    OpcionesPrenomina o;
    // One letter per warning kind, S for selected and N for not. A new object starts with all 22
    // selected.
    EXPECT_EQ(kv::payroll::componeRepPreErr(o), QString(22, QLatin1Char('S')));
    // The array counts from 0 but avisoSeleccionado() counts from 1, so indexes 1 and 21 are kinds
    // 2 and 22, the second and last letters of the string.
    o.erroresSeleccionados[1] = false;
    o.erroresSeleccionados[21] = false;
    const QString err = kv::payroll::componeRepPreErr(o);
    EXPECT_EQ(err, QStringLiteral("SNSSSSSSSSSSSSSSSSSSSN"));
    OpcionesPrenomina r;
    kv::payroll::aplicaRepPreErr(err, r);
    EXPECT_FALSE(r.avisoSeleccionado(2));
    EXPECT_FALSE(r.avisoSeleccionado(22));
    EXPECT_TRUE(r.avisoSeleccionado(1));
    // A kind past the last one answers false instead of reading beyond the 22 flags.
    EXPECT_FALSE(r.avisoSeleccionado(23));
    // r still has kinds 2 and 22 switched off from the previous string, so this shows that a blank
    // row resets the flags and does not merely leave them alone.
    kv::payroll::aplicaRepPreErr(QStringLiteral(" "), r); // blank: every kind selected
    EXPECT_TRUE(r.avisoSeleccionado(2) && r.avisoSeleccionado(22));

    // Both fields must be present for the flag to count: "1" alone gives false and day 6. With
    // "1|9" the flag is kept, but 9 is not a weekday, so the day falls back to 6.
    const struct {
        const char* guardado;
        bool ignorar;
        int dia;
    } casos[] = {{"1|3", true, 3}, {"0|7", false, 7}, {"", false, 6}, {"1", false, 6}, {"1|9", true, 6}};
    for (const auto& c : casos) {
        OpcionesPrenomina i;
        // Start from the opposite flag and from day 2, which no case expects; a pass then means
        // that both values were really written.
        i.ignorarFaltaEnDia = !c.ignorar;
        i.diaIgnorarFalta = 2;
        kv::payroll::aplicaIgnoraFalta(QString::fromLatin1(c.guardado), i);
        EXPECT_EQ(i.ignorarFaltaEnDia, c.ignorar) << c.guardado;
        EXPECT_EQ(i.diaIgnorarFalta, c.dia) << c.guardado;
    }
    o.ignorarFaltaEnDia = true;
    o.diaIgnorarFalta = 7;
    EXPECT_EQ(kv::payroll::componeIgnoraFalta(o), QStringLiteral("1|7"));
}

TEST(PrenominaOpciones, Listas)
{
    // The position of each S gives the type number, so "SNSNN" yields 1 and 3. The second item
    // keeps value 3 although its list index is 1.
    const auto tipos = kv::payroll::itemsTipoNomina(QStringLiteral("SNSNN"));
    ASSERT_EQ(tipos.size(), 2u);
    EXPECT_EQ(tipos[0], (kv::payroll::ItemLista {QStringLiteral("Semanal"), 1}));
    EXPECT_EQ(tipos[1], (kv::payroll::ItemLista {QStringLiteral("Mensual"), 3}));
    EXPECT_TRUE(kv::payroll::itemsTipoNomina(QString()).empty());

    // An entry ahead of January makes the index equal to the month number, hence 13 items.
    const auto meses = kv::payroll::itemsPremioEspecialMes(2023);
    ASSERT_EQ(meses.size(), 13u);
    EXPECT_EQ(meses[1].texto, QStringLiteral("Enero"));
    // December belongs to the year before the one requested: 2023 gives "Diciembre 2022", still
    // with value 12.
    EXPECT_EQ(meses[12], (kv::payroll::ItemLista {QStringLiteral("Diciembre 2022"), 12}));
    // The list begins on Monday, so index 5 is Saturday, which is day 6 in the one-based settings.
    EXPECT_EQ(kv::payroll::itemsDiaSemana()[5].texto, QStringLiteral("Sábado"));
    // The trailing spaces are part of the expected text; trimming either side would break the
    // comparison.
    EXPECT_EQ(kv::payroll::itemsTipoTarjeta()[3].texto, QStringLiteral("Tarjeta checadora MANDOS (Control de vacaciones)   "));
    EXPECT_EQ(kv::payroll::textosErrores().size(), kv::payroll::kTiposAviso);
    // The list is zero-based, so index 19 holds the text of warning kind 20.
    EXPECT_EQ(kv::payroll::textosErrores().at(19), QStringLiteral("Regla de prenómina no aplica para el empleado"));

    // Stored type kept when in use, else the first in use.
    EXPECT_EQ(kv::payroll::tipoNominaInicial(3, QStringLiteral("SNS")), 3);
    EXPECT_EQ(kv::payroll::tipoNominaInicial(2, QStringLiteral("SNS")), 1);
}

// Fixture for the database cases. Its helpers insert rows directly, so the loaders are tested
// without depending on the saving functions.
class PrenominaEstado : public kvtest::DbTest {
protected:
    // The base registration runs first, then the personnel tables are added to the same catalogue.
    void registerSchema() override
    {
        kvtest::DbTest::registerSchema();
        kv::schema::registerPersonnel(kv::schema::catalogue());
    }
    // The user object outlives a single test, so the period numbers set in it must be dropped
    // here, before the base class tears down its own state.
    void TearDown() override
    {
        Usuario().USUARIO_CLOSE();
        DbTest::TearDown();
    }
    // Zero affected rows is accepted; only a negative result fails. A fatal assertion leaves just
    // this helper, so the calling test carries on after a failed statement.
    void exec(const QString& sql, const QVariantList& p = {}) { ASSERT_GE(cnn().execute(sql, p), 0) << sql.toStdString(); }
    // Leaving out the last two dates stores NULL in the calculation columns, which is how a period
    // without its own calculation dates is set up.
    void periodo(int tipo, int no, const QDate& i, const QDate& f, const QDate& ipre = {}, const QDate& fpre = {})
    {
        exec(QStringLiteral("INSERT INTO [CATALOGO PERIODOS] (IPTIPO, IPNO, IPNOM, IPFECI, IPFECF, IPFECIPRE, IPFECFPRE) "
                            "VALUES (?, ?, ?, ?, ?, ?, ?)"),
             {tipo, no, QStringLiteral("PERIODO NUMERO %1").arg(no), Sql::fechaParam(i), Sql::fechaParam(f),
              ipre.isValid() ? QVariant(Sql::fechaParam(ipre)) : QVariant(), fpre.isValid() ? QVariant(Sql::fechaParam(fpre)) : QVariant()});
    }
};

TEST_P(PrenominaEstado, OpcionesGuardadasYLeidas)
{
    // Nothing stored: the documented defaults.
    OpcionesPrenomina d = kv::payroll::leerOpciones();
    EXPECT_TRUE(d.mandarImpresion);
    EXPECT_TRUE(d.enviarHorasTrabajadas) << "a missing REP_PREHRS row means checked";
    EXPECT_FALSE(d.habilitarFaltasPorRetardo || d.contarVariosRetardos || d.agregarComentarios || d.horasExtrasEnBaja);
    EXPECT_EQ(d.diaIgnorarFalta, 6);
    EXPECT_TRUE(d.avisoSeleccionado(1) && d.avisoSeleccionado(22));

    // The values differ from the defaults checked above, so a setting that failed to be saved
    // would show up when read back.
    OpcionesPrenomina o;
    o.archivoSalida = QStringLiteral("nomina.pre");
    o.tipoNomina = 2;
    o.cortePrimeraQuincena = 15;
    o.enviarHorasTrabajadas = false;
    o.habilitarFaltasPorRetardo = true;
    o.retardosPorFalta = 3;
    o.faltasPorSancion = 1;
    o.conceptoFaltas = 20;
    o.conceptoFaltasSeptimo = 21;
    o.contarVariosRetardos = true;
    o.ignorarRetardoMayor = true;
    o.ignorarFaltaEnDia = true;
    o.diaIgnorarFalta = 1;
    o.horasExtrasEnBaja = true;
    o.agregarFirmas = true;
    o.erroresSeleccionados[4] = false;
    // Saving is split: these two calls take the options object, while the comments flag and the
    // per-day code have their own functions and are not taken from o.
    kv::payroll::guardarOpcionesInicio(o);
    kv::payroll::guardarOpcionesFin(o);
    kv::payroll::guardarComentarios(true);
    ASSERT_TRUE(kv::payroll::guardarCodigoPorDia(QStringLiteral("VAR_A = HT\nAGREGA(1, VAR_A)")));

    OpcionesPrenomina r = kv::payroll::leerOpciones();
    EXPECT_EQ(r.archivoSalida, o.archivoSalida);
    EXPECT_EQ(r.tipoNomina, 2);
    EXPECT_EQ(r.cortePrimeraQuincena, 15);
    EXPECT_FALSE(r.enviarHorasTrabajadas);
    EXPECT_EQ(r.retardosPorFalta, 3);
    EXPECT_EQ(r.conceptoFaltasSeptimo, 21);
    EXPECT_TRUE(r.contarVariosRetardos && r.ignorarRetardoMayor && r.horasExtrasEnBaja && r.agregarFirmas && r.agregarComentarios);
    EXPECT_TRUE(r.ignorarFaltaEnDia);
    EXPECT_EQ(r.diaIgnorarFalta, 1);
    EXPECT_FALSE(r.avisoSeleccionado(5));
    // The line break inside the code must survive storage, since it separates the two statements.
    EXPECT_EQ(r.codigoPorDia, QStringLiteral("VAR_A = HT\nAGREGA(1, VAR_A)"));
    EXPECT_TRUE(r.codigoDespuesEmpleado.isEmpty());

    // The four numbers come back only while lateness absences are switched on.
    o.habilitarFaltasPorRetardo = false;
    // Only the switch changes; o still holds 3 and 20, so the zeros below come from the switch
    // being off and not from cleared input.
    kv::payroll::guardarOpcionesFin(o);
    r = kv::payroll::leerOpciones();
    EXPECT_EQ(r.retardosPorFalta, 0);
    EXPECT_EQ(r.conceptoFaltas, 0);
}

TEST_P(PrenominaEstado, Cargadores)
{
    // Two fortnights more than the list accepts: periods 25 and 26 must be left out, while the
    // three weeks all fit.
    for (int n = 1; n <= 26; ++n) periodo(2, n, QDate(2026, 1, 1), QDate(2026, 1, 15));
    for (int n = 1; n <= 3; ++n) periodo(1, n, QDate(2026, 1, 1), QDate(2026, 1, 7));
    const auto q = kv::payroll::LlenaPeriodos(2);
    ASSERT_EQ(q.size(), 24u);
    // The name is cut to ten characters: "PERIODO NUMERO 1" becomes "PERIODO NU". The value is the
    // period number.
    EXPECT_EQ(q.front(), (kv::payroll::ItemLista {QStringLiteral("PERIODO NU"), 1}));
    EXPECT_EQ(q.back().valor, 24);
    EXPECT_EQ(kv::payroll::LlenaPeriodos(1).size(), 3u);

    // A blank mode means 0 and discards the limits even when "45|15" is stored. With mode 2 and
    // the single limit "30", the second limit reads as 0.
    const struct {
        const char* modo;
        const char* limites;
        int esperadoModo;
        double l1, l2;
    } casos[] = {{" ", "45|15", 0, 0, 0}, {"1", "45|15", 1, 45, 15}, {"2", "30", 2, 30, 0}};
    for (const auto& c : casos) {
        RutinasAsistencia::RegisterPut(QStringLiteral("HEPRE_REDO"), QString::fromLatin1(c.modo));
        RutinasAsistencia::RegisterPut(QStringLiteral("HEPRE_REDOA"), QString::fromLatin1(c.limites));
        const auto r = kv::payroll::cargaRedondeo();
        EXPECT_EQ(r.modo, c.esperadoModo) << c.modo;
        EXPECT_EQ(r.limite1, c.l1) << c.modo;
        EXPECT_EQ(r.limite2, c.l2) << c.modo;
    }

    exec(QStringLiteral("INSERT INTO [CATALOGO EMPRESAS] (Clave, Nombre, Nomina, TIPOBD, BDSERVER, BDUSUARIO, BDPASS) "
                        "VALUES (4, 'NOMINA CUATRO', 'nom4', 'S', 'srv', 'usr', 'sellado')"));
    const auto emp = kv::payroll::CargarEmpresaNomina();
    // Companies sit at the index of their key, so key 4 fills slot 4. Unused slots exist too, and
    // cargada must be checked before their data is used.
    ASSERT_EQ(emp.size(), 100u);
    EXPECT_TRUE(emp[4].cargada);
    EXPECT_EQ(emp[4].datos.nomina, QStringLiteral("nom4"));
    // The loader returns the password column exactly as stored, without converting it.
    EXPECT_EQ(emp[4].datos.passwordGuardado, QStringLiteral("sellado"));
    EXPECT_FALSE(emp[1].cargada);

    EXPECT_FALSE(kv::payroll::UsaDesglosePorDepto()) << "no breakdown capture installed";
    // The missing setup is answered with a plain false, without showing the user a message.
    EXPECT_TRUE(boxes().prompts().isEmpty());

    RutinasAsistencia::RegisterPut(QStringLiteral("CONDESTAJO"), QStringLiteral("35"));
    tCatPeriodos p;
    const auto e = kv::payroll::preparaEstado(p, 1);
    EXPECT_EQ(e.conceptoDestajo, 35);
    EXPECT_FALSE(e.medioDiaVacaciones);
}

// The period shown: the calculation dates replace the period's own for types 2 to 5 only; a new
// calculation period is stored and the held period follows it.
TEST_P(PrenominaEstado, PeriodoDeCalculo)
{
    // The calculation dates are deliberately one day earlier than the period's own, so using them
    // for a weekly payroll would be noticed.
    periodo(1, 5, QDate(2026, 2, 2), QDate(2026, 2, 8), QDate(2026, 2, 1), QDate(2026, 2, 7));
    periodo(2, 3, QDate(2026, 2, 1), QDate(2026, 2, 15), QDate(2026, 1, 30), QDate(2026, 2, 15));
    periodo(3, 1, QDate(2026, 1, 1), QDate(2026, 1, 31));
    // periodoDeCalculo() receives only the payroll type; which period is current comes from these
    // per-type values.
    Usuario().SET_IPNO(1, 5);
    Usuario().SET_IPNO(2, 3);
    Usuario().SET_IPNO(3, 1);
    Usuario().SET_IPYEAR(1, 2026);
    Usuario().SET_IPYEAR(2, 2026);
    Usuario().SET_IPYEAR(3, 2026);

    tCatPeriodos cat;
    const auto semanal = kv::payroll::periodoDeCalculo(cat, 1);
    ASSERT_TRUE(semanal.encontrado);
    EXPECT_EQ(semanal.inicio, QDate(2026, 2, 2));
    EXPECT_EQ(semanal.fin, QDate(2026, 2, 8));
    EXPECT_FALSE(semanal.puedeModificar);

    const auto quincena = kv::payroll::periodoDeCalculo(cat, 2);
    EXPECT_EQ(quincena.inicio, QDate(2026, 1, 30));
    EXPECT_EQ(quincena.fin, QDate(2026, 2, 15));
    // Both ends count: 30 and 31 January plus 15 days of February make 17.
    EXPECT_EQ(quincena.dias(), 17);
    EXPECT_EQ(quincena.actual, 3);
    OpcionesPrenomina o;
    kv::payroll::aplicaPeriodo(quincena, o);
    // The vacation roll points to the period after the current one: 3 becomes 4.
    EXPECT_EQ(o.periodoRolVacaciones, 4);
    EXPECT_EQ(o.fechaInicial, QDate(2026, 1, 30));

    const auto mes = kv::payroll::periodoDeCalculo(cat, 3);
    EXPECT_EQ(mes.inicio, QDate(2026, 1, 1)) << "no calculation dates stored";
    EXPECT_EQ(mes.fin, QDate(2026, 1, 31));
    EXPECT_TRUE(mes.puedeModificar);

    // The catalogue is placed on the period first, because the check after the update reads the
    // dates from the record it holds.
    ASSERT_TRUE(cat.Buscar(3, 1));
    ASSERT_TRUE(cat.ActualizaPeriodoCAlculo(3, 1, QDate(2026, 1, 3), QDate(2026, 1, 29)));
    EXPECT_EQ(cat.IPFECIPRE(), QDate(2026, 1, 3));
    // A separate catalogue object has no held record, so these dates must come from the stored
    // row.
    tCatPeriodos otro;
    const auto releido = kv::payroll::periodoDeCalculo(otro, 3);
    EXPECT_EQ(releido.inicio, QDate(2026, 1, 3));
    EXPECT_EQ(releido.fin, QDate(2026, 1, 29));
    // Cleared again: the period's own dates.
    ASSERT_TRUE(cat.ActualizaPeriodoCAlculo(3, 1, QDate(), QDate()));
    EXPECT_FALSE(cat.IPFECFPRE().isValid());
    tCatPeriodos tercero;
    EXPECT_EQ(kv::payroll::periodoDeCalculo(tercero, 3).fin, QDate(2026, 1, 31));
}

TEST_P(PrenominaEstado, ClaseLaboralYSuTipo)
{
    exec(QStringLiteral("INSERT INTO [INSTALACION DE CLASES LABORALES] (IDCLASE, ICLNOM, IDTIPO) VALUES (2, 'SINDICALIZADO', 1), (4, 'CONFIANZA', 0)"));
    tCatClasesLaborales c;
    // Loading the list selects no class; a successful Existe() is what makes one current.
    ASSERT_TRUE(c.Leer());
    EXPECT_EQ(c.TIPOEMPLEADO(), 0) << "none current";
    EXPECT_TRUE(c.Existe(2));
    EXPECT_EQ(c.TIPOEMPLEADO(), 1);
    EXPECT_TRUE(c.Existe(4));
    EXPECT_EQ(c.TIPOEMPLEADO(), 0);
    // Go back to class 2, whose type is 1. Class 4 already has type 0, so without this step the
    // last check would pass even if the missing class left the old one current.
    c.Existe(2);
    EXPECT_FALSE(c.Existe(9));
    EXPECT_EQ(c.TIPOEMPLEADO(), 0) << "a missing class leaves none current";
}

TEST_P(PrenominaEstado, ListasDeDatosAdicionales)
{
    // Three situations are prepared: list 1 has a blank caption, list 2 a real one, and list 3 no
    // row at all.
    exec(QStringLiteral("INSERT INTO [CONFIGURACION DE EMPRESA] (ID, VALOR) VALUES ('CATADIC1', ' ')"));
    exec(QStringLiteral("INSERT INTO [CONFIGURACION DE EMPRESA] (ID, VALOR) VALUES ('CATADIC2', 'Sindicato')"));
    // Key 7 goes in before key 3, so finding CROC first shows that the loader sorts. The row of
    // type 1 must not appear in list 2.
    exec(QStringLiteral("INSERT INTO [CATALOGO DATOS ADICIONALES] (CVETIPO, CVEID, DESCRIPCION) VALUES (2, 7, 'CTM'), (2, 3, 'CROC'), (1, 1, 'X')"));
    const auto uno = kv::payroll::CargaAdicionales(1);
    EXPECT_TRUE(uno.cambia);
    EXPECT_FALSE(uno.habilitada) << "a blank caption disables the list";
    const auto dos = kv::payroll::CargaAdicionales(2);
    EXPECT_EQ(dos.titulo, QStringLiteral("Sindicato"));
    // The two stored rows plus "No definido" with value 0, which is put in front.
    ASSERT_EQ(dos.items.size(), 3u);
    EXPECT_EQ(dos.items[0], (kv::payroll::ItemLista {QStringLiteral("No definido"), 0}));
    EXPECT_EQ(dos.items[1], (kv::payroll::ItemLista {QStringLiteral("CROC"), 3}));
    EXPECT_FALSE(kv::payroll::CargaAdicionales(3).cambia) << "no setting row: the list stays";
}

// TEST_P bodies do not run by themselves; this instantiates the suite for the database engines.
KV_DB_TEST_SUITE(PrenominaEstado);

} // namespace prenomina_opciones
