// The balance-ledger vacation capture without its window: the typed checks of the days and
// buckets, saving and deleting with the ledger charges, the bucket marks and the approver's key,
// all in one transaction.
#include "HorasFixture.h"
#include "attendance/CapturaVacacionesZeltamora.h"
#include "attendance/PRO_CAPVACAZELTAMORA.h"
#include "controls/NewModule.h"
#include "controls/nBarra.h"
#include "controls/nCheck.h"
#include "controls/nGrid.h"
#include "controls/nLabel.h"
#include "controls/nTabStrip.h"
#include "controls/nText.h"
#include "core/MsgBox.h"
#include "core/tConfigEmpresa.h"
#include "attendance/SaldosVacaciones.h"
#include "attendance/SchemaAttendance.h"
#include "core/RutinasAsistencia.h"
#include "core/Sql.h"
#include "core/XlsxWriter.h"
#include "core/tUsuarios.h"
#include "engine/RutinasAsistenciaVacaciones.h"

#include <QMap>
#include <QProgressBar>
#include <QTemporaryDir>

namespace CZ = CapturaZeltamora;
namespace CV = CapturaVacaciones;
using namespace kvtest;

namespace {

CV::Vacacion zvac(QDate ini, QDate fin, int septimos, std::array<double, 10> cat)
{
    CV::Vacacion v;
    v.fecha = v.fpag = ini;
    v.ffin = fin;
    v.septimos = septimos;
    v.cat = cat;
    return v;
}

} // namespace

// Typed values: the year shown, other vacations, and the days that must all be distributed,
// each bucket checked with the value just typed.
TEST(CapturaZeltamoraChecks, TypedValues)
{
    const QList<CV::Vacacion> otras{zvac(QDate(2024, 3, 4), QDate(2024, 3, 8), 0, {5})};
    CV::Vacacion f;
    CV::Aviso a = CZ::validarPrimerDia(2023, otras, f, QDate(2024, 3, 1));
    EXPECT_TRUE(a.rechazo);
    EXPECT_EQ(a.texto, QStringLiteral("Está tratando de capturar una vacación con una fecha de inicio que no pertenece al período 2023."));
    a = CZ::validarPrimerDia(2024, otras, f, QDate(2024, 3, 6));
    EXPECT_EQ(a.texto, QStringLiteral("La fecha inicio está dentro de los días de vacación del día 04/03/2024. Por favor verifique."));
    EXPECT_EQ(f.ffin, QDate(2024, 3, 6)); // filled in all the same
    EXPECT_EQ(CZ::validarPrimerDia(2024, otras, f, QDate(2024, 3, 4)).texto, QStringLiteral("No puede capturar dos veces la misma fecha."));

    f = CV::Vacacion{};
    EXPECT_FALSE(CZ::validarPrimerDia(2024, otras, f, QDate(2024, 3, 11)).rechazo);
    EXPECT_EQ(f.fpag, QDate(2024, 3, 11));
    EXPECT_DOUBLE_EQ(f.dias, 1);
    EXPECT_TRUE(CZ::validarUltimoDia(f, QDate(2024, 3, 10)).rechazo);
    ASSERT_FALSE(CZ::validarUltimoDia(f, QDate(2024, 3, 20)).rechazo); // 10 days
    ASSERT_FALSE(CZ::validarSeptimos(f, 2).rechazo);
    EXPECT_DOUBLE_EQ(f.dias, 8);

    const std::array<double, 10> saldos{0, 0, 5, 0, 0, 0, 0, 0, 9, 0};
    struct C { int k; double valor; bool conSaldos; bool rechazo; double dias; };
    const C cs[] = {
        {2, 6, true, true, 8},   // above the balance shown
        {2, 6, false, false, 2}, // "Sin saldos": any number
        {8, 9, true, true, 2},   // within the balance but over the span with the value just typed
        {8, 2, true, false, 0},
    };
    for (const C& c : cs) {
        const CV::Aviso r = CZ::validarCubeta(f, c.k, c.valor, c.conSaldos, saldos);
        EXPECT_EQ(r.rechazo, c.rechazo) << c.k << " " << c.valor;
        EXPECT_DOUBLE_EQ(f.dias, c.dias) << c.k << " " << c.valor;
    }
    EXPECT_EQ(CZ::validarCubeta(f, 2, 6, true, saldos).texto, QStringLiteral("Los días seleccionados son mayores el saldo, favor de veirificar."));
    EXPECT_TRUE(CZ::comprobarDistribucion(f).isEmpty());
    f.cat[2] = 5;
    EXPECT_EQ(CZ::comprobarDistribucion(f), QStringLiteral("Falta por distribuir 1 día(s), favor de verificar."));
    f.cat[2] = 7; // over-distributed rows are refused too
    EXPECT_EQ(CZ::comprobarDistribucion(f), QStringLiteral("Está sobrepasando los días de vacaciones que indicó en la fecha inicial y final."));
}

class CapturaZeltamoraDb : public HorasTest {
protected:
    void registerSchema() override
    {
        HorasTest::registerSchema();
        kv::schema::registerAttendance(kv::schema::catalogue());
    }
    void SetUp() override
    {
        HorasTest::SetUp();
        if (IsSkipped()) return;
        usuariosConDerechos(cnn());
        ASSERT_TRUE(Usuario().USUARIO_OPEN(1));
        empleado(10, "NNOMI=1");
        empleado(20, "NNOMI=2");
        exec(QStringLiteral("INSERT INTO [VACACIONES CONTROL] (ATRAB, IPYEAR, VPER1_ACT, VPER1_ACT_SALDO, QNOR_ACT, QNOR_SALDO) "
                            "VALUES (10, 2024, 10, 10, 4, 4)"));
    }
    void TearDown() override
    {
        Usuario().USUARIO_CLOSE();
        HorasTest::TearDown();
    }
    double col(const char* c)
    {
        return cnn().scalar(QStringLiteral("SELECT %1 FROM [VACACIONES CONTROL] WHERE ATRAB = 10 AND IPYEAR = 2024").arg(QString::fromLatin1(c)))
            .toDouble();
    }
    QMap<QDate, int> marcas(long emp)
    {
        QMap<QDate, int> m;
        nRecordset rs = cnn().open(QStringLiteral("SELECT REG_FCH, REG_ESVAC FROM [REGISTRO MOVIMIENTOS] WHERE REG_EMPCVE = ? AND REG_ESVAC <> 0"),
                                   {qlonglong(emp)});
        for (; !rs.eof(); rs.moveNext()) m.insert(rs.toDate(QStringLiteral("REG_FCH")), int(rs.toLong(QStringLiteral("REG_ESVAC"))));
        return m;
    }
    long auditoria(int tipo)
    {
        return contar(QStringLiteral("SELECT COUNT(*) FROM [MOVIMIENTOS AUDITORIA] WHERE Aud_TipoMov = %1").arg(tipo));
    }
};

// A save charges the changed buckets, marks by bucket and keeps the marks equal to the stored
// vacations; a comment change charges nothing; a deletion gives the days back.
TEST_P(CapturaZeltamoraDb, SaveChargesAndMarksByBucket)
{
    QString error;
    const CV::Vacacion v = zvac(QDate(2024, 3, 1), QDate(2024, 3, 5), 0, {0, 0, 3, 0, 0, 0, 0, 0, 2, 0});
    ASSERT_TRUE(CZ::grabar(10, nullptr, v, 2024, 2024, error)) << error.toStdString();
    EXPECT_DOUBLE_EQ(col("VPER1_ACT_DIS"), 3);
    EXPECT_DOUBLE_EQ(col("VPER1_ACT_SALDO"), 7);
    EXPECT_DOUBLE_EQ(col("QNOR_SALDO"), 2);
    // Bucket 2 is Vac_Dias3 (code 3 from its start), bucket 8 Vac_Dias9 (code 9).
    const QMap<QDate, int> m{{QDate(2024, 3, 1), 3}, {QDate(2024, 3, 2), 3}, {QDate(2024, 3, 3), 3}, {QDate(2024, 3, 4), 9}, {QDate(2024, 3, 5), 9}};
    EXPECT_EQ(marcas(10), m);
    EXPECT_TRUE(CV::verificar(2024, {}, true).isEmpty());

    // Only the comment changes: the row is stored anew, the ledger untouched, one history record.
    EXPECT_EQ(auditoria(49), 1); // captured: its history starts
    CV::Vacacion c = v;
    c.comentario = QStringLiteral("con goce");
    ASSERT_TRUE(CZ::grabar(10, &v, c, 2024, 2024, error)) << error.toStdString();
    EXPECT_DOUBLE_EQ(col("VPER1_ACT_DIS"), 3);
    EXPECT_EQ(auditoria(21), 1);
    EXPECT_EQ(CV::cargar(10).value(0).comentario, QStringLiteral("con goce"));
    EXPECT_EQ(marcas(10), m);

    ASSERT_TRUE(CZ::borrar(10, c, 2024, 2024, QString(), error)) << error.toStdString(); // user 1: no key asked
    EXPECT_DOUBLE_EQ(col("VPER1_ACT_SALDO"), 10);
    EXPECT_DOUBLE_EQ(col("QNOR_DIS"), 0);
    EXPECT_TRUE(marcas(10).isEmpty());
    EXPECT_TRUE(CV::cargar(10).isEmpty());
}

// Refusals write nothing: days left over, another vacation met, no payroll access, a ledger
// that cannot be charged.
TEST_P(CapturaZeltamoraDb, RefusedSavesWriteNothing)
{
    QString error;
    const CV::Vacacion v = zvac(QDate(2024, 3, 1), QDate(2024, 3, 5), 1, {0, 0, 3});
    EXPECT_FALSE(CZ::grabar(10, nullptr, v, 2024, 2024, error));
    EXPECT_EQ(error, QStringLiteral("Falta por distribuir 1 día(s), favor de verificar."));
    ASSERT_TRUE(CZ::grabar(10, nullptr, zvac(QDate(2024, 3, 4), QDate(2024, 3, 8), 0, {0, 0, 5}), 2024, 2024, error));
    EXPECT_FALSE(CZ::grabar(10, nullptr, zvac(QDate(2024, 3, 1), QDate(2024, 3, 5), 0, {0, 0, 5}), 2024, 2024, error));
    EXPECT_DOUBLE_EQ(col("VPER1_ACT_DIS"), 5);

    Usuario().USUARIO_CLOSE();
    ASSERT_TRUE(Usuario().USUARIO_OPEN(3)); // limited to payroll 1
    EXPECT_FALSE(CZ::grabar(20, nullptr, zvac(QDate(2024, 5, 1), QDate(2024, 5, 1), 0, {1}), 2024, 2024, error));
    EXPECT_TRUE(CV::cargar(20).isEmpty());
    Usuario().USUARIO_CLOSE();
    ASSERT_TRUE(Usuario().USUARIO_OPEN(1));

    // The ledger cannot be charged: the vacation and its marks are not written either.
    exec(QStringLiteral("DROP TABLE [VACACIONES CONTROL]"));
    boxes().queue(kv::vbOK);
    EXPECT_FALSE(CZ::grabar(10, nullptr, zvac(QDate(2024, 6, 3), QDate(2024, 6, 4), 0, {0, 0, 2}), 2024, 2024, error));
    EXPECT_EQ(CV::cargar(10).size(), 1);
    EXPECT_EQ(marcas(10).size(), 5);
}

// Deleting asks the approver's key from users at or above the threshold; the key is checked
// against the approver's login hash; no approver or no password refuses.
TEST_P(CapturaZeltamoraDb, DeletionNeedsTheApproversKey)
{
    exec(QStringLiteral("INSERT INTO [USUARIOS DERECHOS] (USUARIO_ID, NOMBRE, TIPO, PERMISOS, IPDATA, NOMINA_FILTRO, PERMISO_FILTRO, USUARIOBLOCK) "
                        "VALUES (24, 'AUTORIZA', 0, '', '', '', '', 0), (30, 'OTRO', 0, '', '', '', '', 0), (7, 'JEFE', 0, '', '', '', '', 0)"));
    const CZ::Autorizacion def = CZ::Autorizacion::leer();
    EXPECT_EQ(def.aprobador, 24);
    EXPECT_EQ(def.umbral, 20);
    const QString sinAprobador = QStringLiteral("No hay un usuario autorizado para borrar vacaciones.");
    EXPECT_EQ(CZ::comprobarClave(30, QStringLiteral("x"), def), sinAprobador); // approver without a password
    ASSERT_TRUE(tUsuarios::GuardaClave(24, QStringLiteral("s3creta")));
    struct C { int usuario; const char* clave; const char* want; };
    const C cs[] = {
        {19, "", ""}, {24, "", ""}, {30, "s3creta", ""}, {30, "S3CRETA", "La clave es incorrecta."}, {30, "", "La clave es incorrecta."},
    };
    for (const C& c : cs)
        EXPECT_EQ(CZ::comprobarClave(c.usuario, QString::fromUtf8(c.clave), def), QString::fromUtf8(c.want)) << c.usuario << c.clave;
    // Settings move the approver and the threshold.
    ASSERT_TRUE(RutinasAsistencia::RegisterPut(QStringLiteral("VACAPROBADOR"), QStringLiteral("7")));
    ASSERT_TRUE(RutinasAsistencia::RegisterPut(QStringLiteral("VACUMBRAL"), QStringLiteral("10")));
    const CZ::Autorizacion a = CZ::Autorizacion::leer();
    EXPECT_EQ(CZ::comprobarClave(12, QStringLiteral("s3creta"), a), sinAprobador);
    ASSERT_TRUE(tUsuarios::GuardaClave(7, QStringLiteral("otra")));
    EXPECT_TRUE(CZ::comprobarClave(12, QStringLiteral("otra"), a).isEmpty());
    EXPECT_TRUE(CZ::comprobarClave(9, QString(), a).isEmpty());
    ASSERT_TRUE(RutinasAsistencia::RegisterPut(QStringLiteral("VACAPROBADOR"), QStringLiteral("99"))); // no such user
    EXPECT_EQ(CZ::comprobarClave(12, QStringLiteral("otra"), CZ::Autorizacion::leer()), sinAprobador);

    // A refused deletion leaves the vacation, its marks and the ledger.
    QString error;
    const CV::Vacacion v = zvac(QDate(2024, 3, 1), QDate(2024, 3, 2), 0, {0, 0, 2});
    ASSERT_TRUE(CZ::grabar(10, nullptr, v, 2024, 2024, error));
    Usuario().USUARIO_CLOSE();
    ASSERT_TRUE(Usuario().USUARIO_OPEN(30));
    EXPECT_FALSE(CZ::borrar(10, v, 2024, 2024, QStringLiteral("otra"), error));
    EXPECT_EQ(error, sinAprobador);
    EXPECT_EQ(CV::cargar(10).size(), 1);
    EXPECT_DOUBLE_EQ(col("VPER1_ACT_DIS"), 2);
}

// The workbook import of the ledger capture stores comment and document and marks by bucket;
// re-marking uses the same rule.
TEST_P(CapturaZeltamoraDb, ImportAndRemarkByBucket)
{
    QTemporaryDir dir;
    const QString libro = dir.filePath(QStringLiteral("vac.xlsx"));
    {
        XlsxWriter w(libro);
        ASSERT_TRUE(w.addSheet());
        const QVariantList fila{10, QDate(2024, 5, 1), QDate(2024, 5, 5), 1, 1, 3, 0, 0, 0, 0, 0, 0, 0, 0,
                                QStringLiteral("nota"), QStringLiteral("D-7")};
        for (int c = 0; c < fila.size(); ++c) ASSERT_TRUE(w.setCell(2, c + 1, fila[c]));
        ASSERT_TRUE(w.save());
    }
    const CV::Importacion imp = CV::importar(libro, RutinasAsistencia::ReglaMarcas::Cubetas);
    EXPECT_EQ(imp.importados, 1);
    const CV::Vacacion v = CV::cargar(10).value(0);
    EXPECT_EQ(v.comentario, QStringLiteral("nota"));
    EXPECT_EQ(v.docto, QStringLiteral("D-7"));
    const QMap<QDate, int> m{{QDate(2024, 5, 1), 1}, {QDate(2024, 5, 2), 1}, {QDate(2024, 5, 3), 2}, {QDate(2024, 5, 4), 2}, {QDate(2024, 5, 5), 2}};
    EXPECT_EQ(marcas(10), m);
    exec(QStringLiteral("UPDATE [REGISTRO MOVIMIENTOS] SET REG_ESVAC = 0 WHERE REG_EMPCVE = 10"));
    QString error;
    ASSERT_TRUE(CV::reprocesar(10, error, RutinasAsistencia::ReglaMarcas::Cubetas));
    EXPECT_EQ(marcas(10), m);
    EXPECT_DOUBLE_EQ(col("VPER1_ACT_DIS"), 0); // the import does not touch the ledger

    // An error value in the comment or the document is refused by name, never stored as its text.
    for (const auto& [columna, celda] : {std::pair{15, "O2"}, std::pair{16, "P2"}}) {
        {
            XlsxWriter w(libro);
            ASSERT_TRUE(w.addSheet());
            QVariantList fila{10, QDate(2024, 6, 3), QDate(2024, 6, 4), 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                              QStringLiteral("nota"), QStringLiteral("D-8")};
            fila[columna - 1] = QStringLiteral("#N/A");
            for (int c = 0; c < fila.size(); ++c) ASSERT_TRUE(w.setCell(2, c + 1, fila[c]));
            ASSERT_TRUE(w.save());
        }
        const CV::Importacion mala = CV::importar(libro, RutinasAsistencia::ReglaMarcas::Cubetas);
        EXPECT_EQ(mala.error, QStringLiteral("La celda %1 de la hoja Hoja1 debe tener un texto y tiene el error #N/A: corríjala y vuelva a "
                                             "importar el libro.").arg(QLatin1String(celda)));
        EXPECT_EQ(CV::cargar(10).size(), 1);
    }
}

// The window: one year per tab with its bucket headers, the balance panel, the five-year parts
// only for labour classes 2 and 4, and a deletion that gives the days back.
TEST_P(CapturaZeltamoraDb, WindowShowsOneYearPerTab)
{
    ASSERT_TRUE(ConfigEmpresa().Grabar(QStringLiteral("IP_ANIOVAC"), 2024));
    ConfigEmpresa().Leer(true);
    exec(QStringLiteral("UPDATE [CATALOGO EMPLEADOS] SET NCL = 1, NEMPFECA = %1 WHERE NTRAB = 10").arg(Sql::sqlDate(QDate(2020, 1, 1))));
    exec(QStringLiteral("UPDATE [CATALOGO EMPLEADOS] SET NCL = 2, NEMPFECA = %1 WHERE NTRAB = 20").arg(Sql::sqlDate(QDate(2020, 1, 1))));
    QString error;
    ASSERT_TRUE(CZ::grabar(10, nullptr, zvac(QDate(2023, 12, 28), QDate(2024, 1, 5), 0, {9}), 2023, 2024, error)) << error.toStdString();
    ASSERT_TRUE(CZ::grabar(10, nullptr, zvac(QDate(2024, 3, 4), QDate(2024, 3, 5), 0, {0, 0, 2}), 2024, 2024, error)) << error.toStdString();
    RutinasAsistencia::RegisterPut(QStringLiteral("PRO_CAPVAC"), QStringLiteral("10"));
    using W = PRO_CAPVACAZELTAMORA;
    W w;
    w.resize(1100, 760);
    w.show();
    EXPECT_EQ(w.empleado(), 10);
    EXPECT_EQ(w.nlblTipoCaptura->Caption(), QStringLiteral("VACACIONES"));
    EXPECT_EQ(w.nLabel4->Caption(), QStringLiteral("V a c a c i o n e s"));
    EXPECT_TRUE(w.nlblTipoCaptura->isVisible() && w.nLabel4->isVisible());
    EXPECT_EQ(w.nTabStrip1->Caption(1), QStringLiteral("Año anterior (2023)"));
    EXPECT_EQ(w.nTabStrip1->Caption(2), QStringLiteral("Año actual (2024)"));
    EXPECT_EQ(w.anioMostrado(), 2024);
    EXPECT_EQ(w.nGrid2->Rows(), 2);
    EXPECT_EQ(w.nGrid2->TextMatrix(1, W::ColInicio).toString(), QStringLiteral("04/03/2024"));
    EXPECT_EQ(w.nGrid2->ColHeader(W::columnaDeCubeta(0)), QStringLiteral("Vac.1º 23"));
    EXPECT_EQ(w.nGrid2->ColHeader(W::columnaDeCubeta(2)), QStringLiteral("Vac.1º 24"));
    EXPECT_DOUBLE_EQ(w.nText1[2]->Text().toDouble(), 8);
    EXPECT_TRUE(w.nLabel9->Caption().isEmpty());
    EXPECT_TRUE(w.nText1[4]->isHidden());
    EXPECT_TRUE(w.nLabel5->isHidden());
    EXPECT_TRUE(w.lblDiasQuinquenios->Caption().isEmpty());

    w.nTabStrip1->setTabSelected(1);
    w.cambiarTab(1);
    EXPECT_EQ(w.anioMostrado(), 2023);
    EXPECT_EQ(w.nGrid2->TextMatrix(1, W::ColInicio).toString(), QStringLiteral("28/12/2023")); // only on the year it starts
    EXPECT_EQ(w.nGrid2->ColHeader(W::columnaDeCubeta(0)), QStringLiteral("Vac.1º 22"));
    EXPECT_EQ(w.nLabel9->Caption(), QStringLiteral("Sin saldos"));
    w.nTabStrip1->setTabSelected(2);
    w.cambiarTab(2);

    // A deletion asks, needs no key from user 1, and gives the days back.
    boxes().queue(kv::vbOK);
    EXPECT_TRUE(w.borrarRenglon(1));
    EXPECT_DOUBLE_EQ(col("VPER1_ACT_DIS"), 0);
    EXPECT_DOUBLE_EQ(w.nText1[2]->Text().toDouble(), 10);

    EXPECT_TRUE(w.cargarEmpleado(20));
    EXPECT_FALSE(w.nText1[9]->isHidden());
    EXPECT_FALSE(w.nLabel5->isHidden());
    EXPECT_EQ(w.nLabel9->Caption(), QStringLiteral("Sin saldos"));
    for (QWidget* c : w.findChildren<QWidget*>()) {
        if (!c->isVisible()) continue;
        EXPECT_TRUE(c->width() > 0 && c->height() > 0) << c->objectName().toStdString();
    }
}

// The record bar: first, previous, next and last move through the employee file and the window
// follows; the search moves the bar to the employee chosen; print asks for the verification
// listing by program id; the user label names the session user; the progress bar runs over the
// rows while the grid fills and is hidden after.
TEST_P(CapturaZeltamoraDb, RecordBarSearchPrintAndProgress)
{
    NewModule::shared().gCnn = &cnn(); // the record bar reads through it
    ASSERT_TRUE(ConfigEmpresa().Grabar(QStringLiteral("IP_ANIOVAC"), 2024));
    ConfigEmpresa().Leer(true);
    QString error;
    for (int mes : {3, 5})
        ASSERT_TRUE(CZ::grabar(10, nullptr, zvac(QDate(2024, mes, 4), QDate(2024, mes, 5), 0, {0, 0, 2}), 2024, 2024, error))
            << error.toStdString();
    RutinasAsistencia::RegisterPut(QStringLiteral("PRO_CAPVAC"), QStringLiteral("10"));
    {
        PRO_CAPVACAZELTAMORA w;
        ASSERT_EQ(w.empleado(), 10);
        EXPECT_EQ(w.nBarra1->Registro(), 10);
        EXPECT_FALSE(w.nBarra1->EnableBaja());
        EXPECT_EQ(w.lblUsuario->Caption(), Usuario().USER_NAME());
        EXPECT_EQ(w.progresoMaximo(), 2);
        EXPECT_TRUE(w.ProgressBar1->isHidden());
        // the filter mark follows the employee shown and enables "Reprocesar"; the two others stay off
        EXPECT_TRUE(w.nCheck1->Value());
        EXPECT_EQ(w.nCheck1->Value(), w.nButton2->isEnabled());
        EXPECT_FALSE(w.nCheck2->Value());
        EXPECT_FALSE(w.nCheck3->Value());
        EXPECT_TRUE(w.nCheck3->isHidden());
        const struct {
            void (nBarra::*mover)();
            long empleado;
            long filas;
        } pasos[] = {{&nBarra::MoveNext, 20, 1}, {&nBarra::MovePrevious, 10, 3}, {&nBarra::MoveLast, 20, 1}, {&nBarra::MoveFirst, 10, 3}};
        for (const auto& p : pasos) {
            (w.nBarra1->*p.mover)();
            EXPECT_EQ(w.empleado(), p.empleado);
            EXPECT_EQ(w.nGrid2->Rows(), p.filas);
        }
        w.localizaEmpleado = [] { return 20L; };
        emit w.nBarra1->Localizar();
        EXPECT_EQ(w.empleado(), 20);
        EXPECT_EQ(w.nBarra1->Registro(), 20);
        w.localizaEmpleado = [] { return 0L; }; // nobody chosen: stays
        emit w.nBarra1->Localizar();
        EXPECT_EQ(w.empleado(), 20);

        boxes().clear();
        emit w.nBarra1->Imprimir(); // the listing is asked for; until it is built the user is told
        EXPECT_EQ(boxes().prompts(),
                  QStringList{QStringLiteral("El programa \"Verificador de vacaciones\" (REP_VACACIONES) no está disponible.")});
    }
    NewModule::shared().gCnn = nullptr;
}

KV_DB_TEST_SUITE(CapturaZeltamoraDb);
