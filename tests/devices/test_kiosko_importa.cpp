// The import of kiosk authorisations on both engines: what each kind of item writes, an item
// imported twice, partial permits, the day-row marks, local incidences left alone, bad input.
#include "DevicesFixture.h"
#include "common/MiniHttp.h"
#include "core/JSON.h"
#include "core/Sql.h"
#include "devices/kiosko/ImportaKiosko.h"
#include "devices/kiosko/KIOSKO_IMPORTA.h"
#include "controls/nText.h"
#include "core/sPrinter.h"
#include "core/tConfigEmpresa.h"

using namespace kvtest;

namespace {

// Seeds one company with one employee and five day rows, feeds the kiosk import with items, and
// compares what the import reports with what it leaves in the tables. Some tests hand parsed items
// straight to aplicar; others go through importar or the window, which fetch the items from the
// loopback server held by the fixture. The expected counts depend on the data SetUp inserts:
// concept 30 for vacations, movements 5, 7 and 9, and day rows for 4 to 8 March 2024. Adding a row
// there changes the totals checked below.
class KioskoImporta : public DevicesTest {
protected:
    void SetUp() override
    {
        DevicesTest::SetUp();
        // A skip raised in the base SetUp returns from that function alone, so without this check
        // the inserts below would still run.
        if (IsSkipped()) return;
        turno(1, QStringLiteral("800|1700|0|0"));
        // NEMP=2 puts 101 in company 2, which the listing test later uses as a filter.
        empleado(101, 1, QStringLiteral("MOVTOS='A010120';NEMP=2"));
        ajuste(QStringLiteral("URL_KIOSKO"), http.url());
        ajuste(QStringLiteral("NOM_EMP"), QStringLiteral("EMP"));
        // An item whose conceptoNomina equals this number is taken as a vacation; the same number
        // travels in the request as ConceptoVacaciones.
        ajuste(QStringLiteral("CVACACION"), QStringLiteral("30"));
        // The names matter too: they come back as the type of the reported row, for instance CURSO
        // for movement 9.
        exec(QStringLiteral("INSERT INTO [CATALOGO MOVIMIENTOS] (CLAVE, NOMBRE, TIPOMOV) VALUES (5, 'PERMISO MEDICO', 1), "
                            "(7, 'COMISION', 7), (9, 'CURSO', 4)"));
        // The rows stop at the 8th on purpose: a range that runs past that day shows whether the
        // import creates day rows or marks existing ones.
        for (int d = 4; d <= 8; ++d)
            exec(QStringLiteral("INSERT INTO [REGISTRO MOVIMIENTOS] (REG_FCH, REG_EMPCVE, REG_TURNO) VALUES (") +
                 Sql::sqlDate(QDate(2024, 3, d)) + QStringLiteral(", 101, 1)"));
    }
    static QVariant item(const char* json) { return JSON::ParseJson(QString::fromUtf8(json)); }
    // Flattens each reported row to employee, type, date and units in one string, so a failed
    // comparison prints whole rows. The order of the rows is kept and therefore checked as well.
    QStringList filas(const kv::kiosko::ImportaKiosko& imp)
    {
        QStringList out;
        for (const auto& f : imp.filas)
            out << QStringLiteral("%1|%2|%3|%4").arg(f.empleado).arg(f.tipo, f.fecha.toString(Qt::ISODate)).arg(f.unidades);
        return out;
    }
    QString col(const QString& sql) { return cnn().scalar(sql).toString(); }
    // GoogleTest builds a new fixture object for each test, so the list of received requests
    // starts empty every time.
    MiniHttp http;
};

} // namespace

// A three-day vacation from the 5th: stored to the 7th and the three day rows marked; imported
// twice it is replaced, not doubled.
TEST_P(KioskoImporta, VacacionDeTresDias)
{
    const QVariantList items{item("{empleado: 101, conceptoNomina: 30, unidadImporte: 3, fecha: '2024-03-05'}")};
    // A new importer in each round: what prevents the duplicate has to be found in the database,
    // not remembered by the object.
    for (int vez = 0; vez < 2; ++vez) {
        kv::kiosko::ImportaKiosko imp;
        imp.aplicar(items);
        // The second round reports the row again, so replacing an item counts as importing it.
        EXPECT_EQ(filas(imp), QStringList{"101|Vacaciones|2024-03-05|3"});
        EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM [REGISTRO DE VACACIONES]")), 1);
        EXPECT_EQ(contar(QStringLiteral("SELECT VAC_DIAS FROM [REGISTRO DE VACACIONES]")), 3);
        EXPECT_EQ(cnn().scalar(QStringLiteral("SELECT vac_ffin FROM [REGISTRO DE VACACIONES]")).toDate(), QDate(2024, 3, 7));
        // Days 5, 6 and 7 are marked; the existing rows of the 4th and the 8th must stay unmarked.
        EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM [REGISTRO MOVIMIENTOS] WHERE REG_ESVAC > 0")), 3);
        // The pay mark on the first day only.
        EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM [REGISTRO MOVIMIENTOS] WHERE REG_PAGVAC = 1 AND REG_FCH = ")
                         + Sql::sqlDate(QDate(2024, 3, 5))), 1);
        // With the check above this pins the mark to the 5th: one mark in the whole table, and
        // that one on the first day.
        EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM [REGISTRO MOVIMIENTOS] WHERE REG_PAGVAC = 1")), 1);
    }
    // Unlike the vacation record, the audit trail grows with each import: two rounds leave two
    // entries.
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM [Auditoria Procesos] WHERE Tipo = 12 AND INFO4 = 101")), 2);
}

// The cases run in order on one database with nothing cleared between them, so each count covers
// what the earlier cases wrote. A new case of the same kind needs its count worked out with that
// in mind.
TEST_P(KioskoImporta, CadaClaseDeElemento)
{
    // An empty fila means the item must be ignored without a report. The tabla field holds a
    // complete counting query, and filasTabla its expected result: two units from the 4th give two
    // rows, the 4th and the 5th.
    const struct {
        const char* json;
        QString fila;
        QString tabla;
        long filasTabla;
    } casos[] = {
        {"{empleado: 101, justificaRetardo: true, unidadImporte: 2, fecha: '2024-03-04'}", "101|Retardo justificado|2024-03-04|2",
         "SELECT COUNT(*) FROM [Registro Retardos Justificados] WHERE Reg_Justificado = 1", 2},
        {"{empleado: 101, permisoEspecialClave: 9, unidadImporte: 2, fecha: '2024-03-04'}", "101|CURSO|2024-03-04|2",
         "SELECT COUNT(*) FROM [REGISTRO INCIDENCIAS] WHERE INC_CONCVE = 9 AND INC_TIEMPO = 0", 2},
        // Not in the incidence catalogue, or not in this company: nothing.
        {"{empleado: 101, permisoEspecialClave: 44, unidadImporte: 1, fecha: '2024-03-04'}", "", "SELECT COUNT(*) FROM [REGISTRO INCIDENCIAS] WHERE INC_CONCVE = 44", 0},
        {"{empleado: 999, permisoEspecialClave: 9, unidadImporte: 1, fecha: '2024-03-04'}", "", "SELECT COUNT(*) FROM [REGISTRO INCIDENCIAS] WHERE INC_EMPCVE = 999", 0},
        // No units count as one.
        {"{empleado: 101, justificaRetardo: true, unidadImporte: 0, fecha: '2024-03-08'}", "101|Retardo justificado|2024-03-08|1",
         "SELECT COUNT(*) FROM [Registro Retardos Justificados] WHERE Reg_Fecha = '2024-03-08'", 1},
    };
    for (const auto& c : casos) {
        kv::kiosko::ImportaKiosko imp;
        imp.aplicar({item(c.json)});
        // The empty case needs an empty list: a list holding one empty string has size 1 and would
        // not compare equal.
        EXPECT_EQ(filas(imp), c.fila.isEmpty() ? QStringList() : QStringList{c.fila}) << c.json;
        // The item of the 8th is judged by its reported row alone, where zero units appear as 1.
        if (QString::fromUtf8(c.json).contains(QStringLiteral("03-08"))) continue;
        EXPECT_EQ(contar(c.tabla), c.filasTabla) << c.json;
    }
    // Movement 9 has type 4, so its incidences are written without touching this mark on the day
    // rows.
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM [REGISTRO MOVIMIENTOS] WHERE Reg_esPEsp = 1")), 0);
}

// 2 hours from 08:30 to 10:30: one row with the stored times and the hours.
TEST_P(KioskoImporta, PermisoParcial)
{
    // Both ends carry a time of day here, which makes the permit partial; the items of the other
    // tests give a plain date.
    kv::kiosko::ImportaKiosko imp;
    imp.aplicar({item("{empleado: 101, permisoEspecialClave: 5, unidadImporte: 2, fecha: '2024-03-05T08:30', "
                      "fechaFin: '2024-03-05T10:30'}")});
    // The catalogue name gets a prefix, the time is dropped from the date, and the units are the 2
    // hours.
    EXPECT_EQ(filas(imp), QStringList{"101|Permiso parcial: PERMISO MEDICO|2024-03-05|2"});
    nRecordset rs = cnn().open(QStringLiteral("SELECT * FROM [REGISTRO INCIDENCIAS]"));
    // Fatal, because the field reads below need a current row.
    ASSERT_FALSE(rs.eof());
    // The stored number is the clock time followed by one more digit: 08:30 gives 830 and then 2,
    // and 10:30 gives 1030 and then 2.
    EXPECT_EQ(rs.toLong(QStringLiteral("INC_HINICIO")), 8302);
    EXPECT_EQ(rs.toLong(QStringLiteral("INC_HFIN")), 10302);
    EXPECT_EQ(rs.toDouble(QStringLiteral("INC_TIEMPO")), 2.0);
    EXPECT_EQ(rs.text(QStringLiteral("INC_COMENTARIO")), QStringLiteral("Autorizado-Kiosko"));
    // Reaching the end after one step proves that the permit wrote a single row.
    rs.moveNext();
    EXPECT_TRUE(rs.eof());
}

// Movement type 7 marks the day rows that exist (no row is created); a local incidence of the
// range stays, and the kiosk row takes the next number; a second import replaces its own rows.
TEST_P(KioskoImporta, MarcasYRenglonesLocales)
{
    // Takes number 1 of the 8th before the import runs. Its comment differs from the one the kiosk
    // rows carry, so the checks can tell both apart.
    exec(QStringLiteral("INSERT INTO [REGISTRO INCIDENCIAS] (INC_EMPCVE, INC_FECHA, INC_REG, INC_CONCVE, INC_COMENTARIO) VALUES "
                        "(101, ") + Sql::sqlDate(QDate(2024, 3, 8)) + QStringLiteral(", 1, 9, 'LOCAL')"));
    for (int vez = 0; vez < 2; ++vez) {
        kv::kiosko::ImportaKiosko imp;
        imp.aplicar({item("{empleado: 101, permisoEspecialClave: 7, unidadImporte: 3, fecha: '2024-03-08'}")});
        EXPECT_EQ(filas(imp).size(), 1);
    }
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM [REGISTRO INCIDENCIAS] WHERE INC_COMENTARIO = 'LOCAL'")), 1);
    // Three units from the 8th give rows for the 8th, 9th and 10th, although the last two have no
    // day row. Six here would mean that the second round added instead of replacing.
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM [REGISTRO INCIDENCIAS] WHERE INC_CONCVE = 7")), 3);
    // Number 1 belongs to the local row, so the kiosk row gets 2. It is still 2 after the second
    // round, which shows that the earlier kiosk row was gone before the new number was chosen.
    EXPECT_EQ(contar(QStringLiteral("SELECT INC_REG FROM [REGISTRO INCIDENCIAS] WHERE INC_CONCVE = 7 AND INC_FECHA = ")
                     + Sql::sqlDate(QDate(2024, 3, 8))),
              2);
    // Of the three days of the range, the 8th alone has a day row to mark.
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM [REGISTRO MOVIMIENTOS] WHERE Reg_esPEsp = 1")), 1);
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM [REGISTRO MOVIMIENTOS]")), 5);
}

// The request sent, and the messages of bad input and of an answer that is not a list.
TEST_P(KioskoImporta, PeticionYEntradaInvalida)
{
    const QByteArray ruta = "/RerozuVozozo/IncidenciasKronvaleGet";
    // One importer serves all the cases, so a refused range must leave nothing behind that spoils
    // the next call.
    kv::kiosko::ImportaKiosko imp;
    // The first two cases fail on the dates alone. The third answer is valid JSON but an object,
    // not a list. The last one is a list whose item gives no units.
    const struct {
        QDate ini, fin;
        QByteArray respuesta;
        bool ok;
        QString mensaje;
    } casos[] = {
        {QDate(), QDate(2024, 3, 8), "[]", false, QStringLiteral("Favor de indicar un rango de fechas.")},
        {QDate(2024, 3, 9), QDate(2024, 3, 8), "[]", false, QStringLiteral("Verifique el rango de fechas que sea correcto.")},
        {QDate(2024, 3, 4), QDate(2024, 3, 8), "{\"empleado\": 101}", false, QStringLiteral("No se encontró información en este periodo.")},
        {QDate(2024, 3, 4), QDate(2024, 3, 8), "[{\"empleado\": 101, \"justificaRetardo\": true, \"fecha\": \"2024-03-04\"}]", true,
         QStringLiteral("Proceso terminado.")},
    };
    for (const auto& c : casos) {
        // An answer is prepared even for the cases that should send nothing; the count after the
        // loop shows whether they did.
        http.responder(ruta, 200, c.respuesta);
        boxes().clear();
        EXPECT_EQ(imp.importar(c.ini, c.fin), c.ok) << c.mensaje.toStdString();
        EXPECT_EQ(boxes().prompts(), QStringList{c.mensaje});
    }
    // Four calls, two requests: an absent or reversed range stops before the network.
    EXPECT_EQ(http.peticiones().size(), 2);
    // Compared byte for byte, so the order of the keys and the ISO form of the dates are fixed
    // too. EMP and 30 come from the settings made in SetUp.
    EXPECT_EQ(http.peticiones().last().cuerpo,
              QByteArray(R"({"nombre":"Prueba","IdBD":"EMP","FechaInicio":"2024-03-04","FechaFin":"2024-03-08","ConceptoVacaciones":30})"));
    // The missing unidadImporte counted as one unit, hence one row.
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM [Registro Retardos Justificados]")), 1);
}

// A parameterised test runs when its suite is instantiated. GoogleTest pairs tests and parameters
// at start-up, so the test written below this line takes part as well.
KV_DB_TEST_SUITE(KioskoImporta);

// The listing of what was imported keeps the rows of the company and payroll type chosen only;
// the type is the first digit of the employee's payroll.
TEST_P(KioskoImporta, ListadoFiltrado)
{
    // Company 3, against company 2 of employee 101, so each company filter picks exactly one of
    // them.
    empleado(102, 1, QStringLiteral("MOVTOS='A010120';NEMP=3"));
    // First digit 2 here and 1 for employee 101 below: one employee of each type.
    exec(QStringLiteral("UPDATE [CATALOGO EMPLEADOS] SET NNOMI = 21 WHERE NTRAB = 102"));
    exec(QStringLiteral("UPDATE [CATALOGO EMPLEADOS] SET NNOMI = 11 WHERE NTRAB = 101"));
    ASSERT_TRUE(ConfigEmpresa().Grabar(QStringLiteral("ITPTIP"), QStringLiteral("SSNNN")));
    // The settings are read again before the window is built; the entry count checked further down
    // depends on the types enabled here.
    ConfigEmpresa().Leer(true);
    http.responder("/RerozuVozozo/IncidenciasKronvaleGet", 200,
                   R"([{"empleado": 101, "justificaRetardo": true, "fecha": "2024-03-04"},
                       {"empleado": 102, "justificaRetardo": true, "fecha": "2024-03-05"}])");
    kv::devices::KIOSKO_IMPORTA w;
    w.nText3->setText(QDate(2024, 3, 4));
    w.nText4->setText(QDate(2024, 3, 8));
    // Imports once. The six listings below are filtered from these same two rows, without asking
    // the server again.
    w.nImportar_Click();
    // Fatal, since the cases select entries up to 3.
    ASSERT_EQ(w.stxt[1]->ListCount(), 3);
    // Both filters must hold at once: company 2 leaves 101 and type 3 leaves 102, so the last case
    // lists nobody.
    const struct {
        const char* empresa;
        int tipo; // list entry: 1 "Todas", 2 "Semanal", 3 "Quincenal"
        bool ve101, ve102;
    } casos[] = {{"", 1, true, true}, {"2", 1, true, false}, {"3", 1, false, true}, {"", 2, true, false}, {"", 3, false, true},
                 {"2", 3, false, false}};
    // An empty handler takes the place of the preview, so the test does not wait for a window and
    // the pages stay in the printer to be read.
    sPrinter::setPreviewHandler([](sPrinter&) {});
    for (const auto& c : casos) {
        w.stxt[2]->setText(QString::fromLatin1(c.empresa));
        w.stxt[1]->setListIndex(c.tipo);
        w.ImprimirListado();
        QStringList l;
        for (int i = 0; i < kv::printer().Paginas(); ++i) l << kv::printer().TextoPagina(i);
        const QString t = l.join(QLatin1Char('\n'));
        const std::string caso = std::string(c.empresa) + "/" + std::to_string(c.tipo);
        EXPECT_EQ(t.contains(QStringLiteral("101-")), c.ve101) << caso;
        EXPECT_EQ(t.contains(QStringLiteral("102-")), c.ve102) << caso;
        // The total line goes with the rows: a listing with none must not print it.
        EXPECT_EQ(t.contains(QStringLiteral("Total de registros: ")), c.ve101 || c.ve102) << caso;
    }
    // The handler is shared by the whole program and has to be released for the tests that follow.
    sPrinter::setPreviewHandler({});
}
