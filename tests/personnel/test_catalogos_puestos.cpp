// The positions, groupers and overtime-reasons catalogues offscreen on both engines: what a save
// writes, the refused saves, right 1 and the groupers' change counter.
#include "SeleccionFixture.h"
#include "common/Teclea.h"
#include "common/TestDb.h"
#include "controls/NewModule.h"
#include "controls/nBarra.h"
#include "controls/nCheck.h"
#include "controls/nFrame.h"
#include "controls/nLabel.h"
#include "controls/nText.h"
#include "core/RegistroCore.h"
#include "core/sPrinter.h"
#include "core/tCacheEstatus.h"
#include "core/tConfigEmpresa.h"
#include "core/tUsuarios.h"
#include "engine/RegistroEngine.h"
#include "personnel/RegistroPersonnel.h"
#include "personnel/VAR_AGRUPADORES.h"
#include "personnel/VAR_HEXTRASMOTIVO.h"
#include "personnel/VA_CATPERMISOS.h"
#include "personnel/VA_CATPUESTOS.h"
#include "controls/nGrid.h"
#include "controls/nHelpBar.h"

#include <QApplication>
#include <QListWidget>
#include <QTest>
#include <functional>
#include <memory>

using kv::personnel::VA_CATPERMISOS;
using kv::personnel::VA_CATPUESTOS;
using kv::personnel::VAR_AGRUPADORES;
using kv::personnel::VAR_HEXTRASMOTIVO;

namespace {

class CatalogosSimples : public kvtest::PersonalTest {
protected:
    void SetUp() override
    {
        PersonalTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        ConfigEmpresa().TURNO_POR = QStringLiteral("P");
    }
    void TearDown() override
    {
        ConfigEmpresa().TURNO_POR.clear();
        PersonalTest::TearDown();
    }
    QString escalar(const QString& sql, const QVariantList& p = {})
    {
        return cnn().scalar(sql, p).toString();
    }
    // A key typed into a window's key box: the bar moves to it, the box shows it.
    static void teclear(nBarra* barra, nText* clave, int k)
    {
        barra->setRegistro(k);
        clave->setText(k);
    }
    static void escribir(nText* t, const QString& texto)
    {
        t->setText(texto);
        t->setModificado(true);
    }
    // Kind k shown and its minutes typed by keys, 15, 25 and 35 left by Tab and 45 typed into the
    // last box, which keeps the focus.
    static void tecleaMinutosAbiertos(VA_CATPERMISOS& w, int k)
    {
        w.show();
        w.barra()->setRegistro(k);
        ASSERT_TRUE(kvtest::abreRenglon(w.nGrid1, 1));
        for (const char* m : {"15", "25", "35"}) kvtest::tecleaAqui(QString::fromLatin1(m));
        ASSERT_TRUE(kvtest::enFoco(w.ntext2[4]));
        QTest::keyClick(kvtest::foco(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(kvtest::foco(), QStringLiteral("45"));
    }
};

TEST_P(CatalogosSimples, AgrupadorConClaveMayorA99SeRechazaSinTocarEl99)
{
    exec(QStringLiteral("INSERT INTO [CATALOGO AGRUPADORES] (AGR_CVE, AGR_DESC) VALUES (99, 'ULTIMO')"));
    VAR_AGRUPADORES w;
    w.show();
    for (int k : {100, 150}) {
        boxes().clear();
        teclear(w.barra(), w.nGetId, k);
        escribir(w.nText1_0, QStringLiteral("NUEVO"));
        w.barra()->setModificado(true);
        EXPECT_FALSE(w.barra()->doSave()) << k;
        EXPECT_EQ(boxes().prompts(), QStringList{QStringLiteral("La clave del agrupador debe estar entre 1 y 99.")}) << k;
        // the key is left as typed: a second save is refused again instead of landing on 99
        EXPECT_EQ(w.nGetId->Text().toInt(), k);
        EXPECT_FALSE(w.barra()->doSave()) << k;
    }
    EXPECT_EQ(escalar(QStringLiteral("SELECT AGR_DESC FROM [CATALOGO AGRUPADORES] WHERE AGR_CVE = 99")), QStringLiteral("ULTIMO"));
    EXPECT_EQ(escalar(QStringLiteral("SELECT COUNT(*) FROM [CATALOGO AGRUPADORES]")), QStringLiteral("1"));
}

TEST_P(CatalogosSimples, GrabarUnAgrupadorMueveSuContadorAunSinCambios)
{
    VAR_AGRUPADORES w;
    w.show();
    CacheEstatus().Leer();
    const qint64 antes = CacheEstatus().valor(tCacheEstatus::Agrupadores);
    teclear(w.barra(), w.nGetId, 7);
    EXPECT_TRUE(w.frLabel->isVisibleTo(&w));
    escribir(w.nText1_0, QStringLiteral("PLANTA NORTE"));
    w.barra()->setModificado(true);
    ASSERT_TRUE(w.barra()->doSave()) << boxes().prompts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(escalar(QStringLiteral("SELECT AGR_DESC FROM [CATALOGO AGRUPADORES] WHERE AGR_CVE = 7")), QStringLiteral("PLANTA NORTE"));
    EXPECT_EQ(CacheEstatus().valor(tCacheEstatus::Agrupadores), antes + 1);

    w.barra()->setRegistro(0);
    w.barra()->setRegistro(7);
    EXPECT_FALSE(w.frLabel->isVisibleTo(&w));
    EXPECT_EQ(w.nText1_0->Text().toString(), QStringLiteral("PLANTA NORTE"));
    ASSERT_TRUE(w.barra()->doSave());
    EXPECT_EQ(CacheEstatus().valor(tCacheEstatus::Agrupadores), antes + 2);
}

TEST_P(CatalogosSimples, MotivoNuevoEmpiezaActivoYUnoInactivoSeGuardaComo2)
{
    VAR_HEXTRASMOTIVO w;
    w.show();
    teclear(w.barra(), w.nGetId, 3);
    EXPECT_TRUE(w.nCheck1->Value());
    EXPECT_TRUE(w.frLabel->isVisibleTo(&w));

    // a blank description is refused
    escribir(w.nText1_0, QStringLiteral("   "));
    w.barra()->setModificado(true);
    boxes().clear();
    EXPECT_FALSE(w.barra()->doSave());
    EXPECT_EQ(boxes().prompts(), QStringList{QStringLiteral("Falta indicar la descripción del motivo.")});
    EXPECT_EQ(escalar(QStringLiteral("SELECT COUNT(*) FROM [Catalogo Motivos Horas Extras]")), QStringLiteral("0"));

    escribir(w.nText1_0, QStringLiteral("INVENTARIO"));
    ASSERT_TRUE(w.barra()->doSave());
    EXPECT_EQ(escalar(QStringLiteral("SELECT HEActivo FROM [Catalogo Motivos Horas Extras] WHERE HEClave = 3")), QStringLiteral("1"));

    w.barra()->setRegistro(0);
    w.barra()->setRegistro(3);
    EXPECT_TRUE(w.nCheck1->Value());
    w.nCheck1->setValue(false);
    w.barra()->setModificado(true);
    ASSERT_TRUE(w.barra()->doSave());
    EXPECT_EQ(escalar(QStringLiteral("SELECT HEActivo FROM [Catalogo Motivos Horas Extras] WHERE HEClave = 3")), QStringLiteral("2"));
    EXPECT_EQ(escalar(QStringLiteral("SELECT HEDescripcion FROM [Catalogo Motivos Horas Extras] WHERE HEClave = 3")),
              QStringLiteral("INVENTARIO"));
    w.barra()->setRegistro(0);
    w.barra()->setRegistro(3);
    EXPECT_FALSE(w.nCheck1->Value());
}

// An overtime reason worked by keys: the key left by Tab ("ALTA", active), the description typed,
// "Activo" cleared by Space, "Grabar" clicked: stored inactive, as 2.
TEST_P(CatalogosSimples, MotivoTecleadoComoLoHaceUnEmpleado)
{
    kvtest::CierraModales modales;
    VAR_HEXTRASMOTIVO w;
    w.show();
    ASSERT_TRUE(kvtest::teclea(w.nGetId, QStringLiteral("4")));
    EXPECT_TRUE(w.frLabel->isVisibleTo(&w));
    EXPECT_TRUE(w.nCheck1->Value());
    ASSERT_TRUE(kvtest::teclea(w.nText1_0, QStringLiteral("PEDIDO URGENTE")));
    w.nCheck1->setFocus(Qt::TabFocusReason);
    QTest::keyClick(w.nCheck1, Qt::Key_Space);
    EXPECT_FALSE(w.nCheck1->Value());
    QTest::mouseClick(w.barra(), Qt::LeftButton, {}, w.barra()->buttonRect(10).center());
    EXPECT_EQ(escalar(QStringLiteral("SELECT HEDescripcion || '|' || HEActivo FROM [Catalogo Motivos Horas Extras] WHERE HEClave = 4")),
              QStringLiteral("PEDIDO URGENTE|2"))
        << boxes().prompts().join(QLatin1Char('|')).toStdString();
}

TEST_P(CatalogosSimples, SinDerecho1LosTresCatalogosSoloSeConsultan)
{
    struct Caso {
        const char* nombre;
        std::function<QWidget*()> crear;
        std::function<nText*(QWidget*)> clave;
    };
    const Caso casos[] = {
        {"puestos", [] { return new VA_CATPUESTOS; }, [](QWidget* w) { return static_cast<VA_CATPUESTOS*>(w)->nText1[0]; }},
        {"agrupadores", [] { return new VAR_AGRUPADORES; }, [](QWidget* w) { return static_cast<VAR_AGRUPADORES*>(w)->nGetId; }},
        {"motivos", [] { return new VAR_HEXTRASMOTIVO; }, [](QWidget* w) { return static_cast<VAR_HEXTRASMOTIVO*>(w)->nGetId; }},
        {"permisos", [] { return new VA_CATPERMISOS; }, [](QWidget* w) { return static_cast<VA_CATPERMISOS*>(w)->ntext1[0]; }},
    };
    for (const QString& permisos : {QStringLiteral("S"), QStringLiteral("N")}) {
        Usuario().PERMISOS = permisos;
        for (const Caso& c : casos) {
            std::unique_ptr<QWidget> w(c.crear());
            auto* barra = w->findChild<nBarra*>(QStringLiteral("nBarra1"));
            ASSERT_NE(barra, nullptr) << c.nombre;
            const bool puede = permisos == QLatin1String("S");
            EXPECT_EQ(c.clave(w.get())->EditCatalogoNuevos(), puede) << c.nombre;
            barra->setModificado(true);
            EXPECT_EQ(barra->Modificado(), puede) << c.nombre;
        }
    }
}

TEST_P(CatalogosSimples, PuestoGuardaTurnosPorClaveYDiasSoloCuandoCambian)
{
    for (int t : {1, 3, 12, 123})
        exec(QStringLiteral("INSERT INTO [CATALOGO TURNOS] (Clave, Nombre) VALUES (?, ?)"), {t, QStringLiteral("T%1").arg(t)});
    // PTURNOS never set: nothing checked
    exec(QStringLiteral("INSERT INTO [CATALOGO PUESTOS] (CVEID, ISHDESC, PTURNOS, PDESCVARIABLE, PDESCFLOTANTE, PDIADESC) "
                        "VALUES (1, 'OPERADOR', '', ?, ?, 'NNNNNSS')"),
         {false, true});
    VA_CATPUESTOS w;
    w.show();
    EXPECT_TRUE(w.nFrame3->isVisibleTo(&w));
    // shift 123 has no place in PTURNOS and is not offered; 12 is 12, not its first digit
    ASSERT_EQ(w.lstTurnos->count(), 3);
    EXPECT_EQ(w.turno(123), nullptr);

    w.barra()->setRegistro(1);
    EXPECT_FALSE(w.slblAlta->isVisibleTo(&w));
    for (int t : {1, 3, 12}) EXPECT_EQ(w.turno(t)->checkState(), Qt::Unchecked) << t;
    EXPECT_TRUE(w.sChkDia[5]->Value());
    EXPECT_FALSE(w.sChkDia[0]->Value());
    EXPECT_TRUE(w.nCheck1->Value());
    EXPECT_FALSE(w.barra()->Modificado());

    // checking a shift marks the record; the day boxes were not touched, so PDIADESC stays
    w.turno(12)->setCheckState(Qt::Checked);
    EXPECT_TRUE(w.barra()->Modificado());
    w.sChkDia[0]->setValue(true); // not a user's change
    ASSERT_TRUE(w.barra()->doSave()) << boxes().prompts().join(QLatin1Char('|')).toStdString();
    QString esperado(99, QLatin1Char('N'));
    esperado[11] = QLatin1Char('S');
    EXPECT_EQ(escalar(QStringLiteral("SELECT PTURNOS FROM [CATALOGO PUESTOS] WHERE CVEID = 1")), esperado);
    EXPECT_EQ(escalar(QStringLiteral("SELECT PDIADESC FROM [CATALOGO PUESTOS] WHERE CVEID = 1")), QStringLiteral("NNNNNSS"));

    // a new position stores every field (the bar cleared the day boxes)
    teclear(w.barra(), w.nText1[0], 2);
    EXPECT_TRUE(w.slblAlta->isVisibleTo(&w));
    escribir(w.nText1[1], QStringLiteral("SUPERVISOR"));
    w.turno(3)->setCheckState(Qt::Checked);
    w.sChkDia[1]->setValue(true);
    ASSERT_TRUE(w.barra()->doSave());
    esperado[2] = QLatin1Char('S');
    EXPECT_EQ(escalar(QStringLiteral("SELECT PTURNOS FROM [CATALOGO PUESTOS] WHERE CVEID = 2")), esperado);
    EXPECT_EQ(escalar(QStringLiteral("SELECT ISHDESC FROM [CATALOGO PUESTOS] WHERE CVEID = 2")), QStringLiteral("SUPERVISOR"));
    EXPECT_EQ(escalar(QStringLiteral("SELECT PDIADESC FROM [CATALOGO PUESTOS] WHERE CVEID = 2")), QStringLiteral("NSNNNNN"));

    w.barra()->setRegistro(1);
    EXPECT_EQ(w.turno(12)->checkState(), Qt::Checked);
    EXPECT_EQ(w.turno(1)->checkState(), Qt::Unchecked);
}

// A new position worked by keys: the key left by Tab shows "ALTA", the description typed, Tab on
// to the days, Monday ticked by Space, the second shift of the list reached by the arrows and
// ticked by Space, "Grabar" clicked: the row holds the description, the day and the shift.
TEST_P(CatalogosSimples, PuestoTecleadoComoLoHaceUnEmpleado)
{
    for (int t : {1, 3, 12})
        exec(QStringLiteral("INSERT INTO [CATALOGO TURNOS] (Clave, Nombre) VALUES (?, ?)"), {t, QStringLiteral("T%1").arg(t)});
    kvtest::CierraModales modales;
    VA_CATPUESTOS w;
    w.show();
    ASSERT_TRUE(kvtest::teclea(w.nText1[0], QStringLiteral("7")));
    EXPECT_TRUE(w.slblAlta->isVisibleTo(&w));
    ASSERT_TRUE(kvtest::teclea(w.nText1[1], QStringLiteral("SOLDADOR")));
    w.sChkDia[0]->setFocus(Qt::TabFocusReason);
    QTest::keyClick(w.sChkDia[0], Qt::Key_Space);
    EXPECT_TRUE(w.sChkDia[0]->Value());
    w.lstTurnos->setFocus(Qt::TabFocusReason);
    w.lstTurnos->setCurrentRow(0);
    QTest::keyClick(w.lstTurnos, Qt::Key_Down);
    QTest::keyClick(w.lstTurnos, Qt::Key_Space);
    EXPECT_EQ(w.turno(3)->checkState(), Qt::Checked);
    EXPECT_TRUE(w.barra()->Modificado());
    QTest::mouseClick(w.barra(), Qt::LeftButton, {}, w.barra()->buttonRect(10).center());
    QString turnos(99, QLatin1Char('N'));
    turnos[2] = QLatin1Char('S');
    EXPECT_EQ(escalar(QStringLiteral("SELECT ISHDESC FROM [CATALOGO PUESTOS] WHERE CVEID = 7")), QStringLiteral("SOLDADOR"))
        << boxes().prompts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(escalar(QStringLiteral("SELECT PDIADESC FROM [CATALOGO PUESTOS] WHERE CVEID = 7")), QStringLiteral("SNNNNNN"));
    EXPECT_EQ(escalar(QStringLiteral("SELECT PTURNOS FROM [CATALOGO PUESTOS] WHERE CVEID = 7")), turnos);
}

TEST_P(CatalogosSimples, PuestoSinTurnoPorPuestoMuestraSoloClaveYDescripcion)
{
    ConfigEmpresa().TURNO_POR = QStringLiteral("E");
    VA_CATPUESTOS w;
    w.show();
    EXPECT_FALSE(w.nFrame3->isVisibleTo(&w));
    EXPECT_TRUE(w.nText1[1]->isVisibleTo(&w));
}

TEST_P(CatalogosSimples, PermisoSeGrabaAlSalirDelRenglonYSoloLoCambiado)
{
    exec(QStringLiteral("INSERT INTO [CATALOGO PERMISOS] (Per_Cve, Per_Desc, Per_MinE1, Per_MinS1, Per_MinE2, Per_MinS2, Per_Motivo) "
                        "VALUES (1, 'MEDICO', 10, 20, 30, 40, 'X')"));
    VA_CATPERMISOS w;
    w.show();
    auto fila = [this](int clave) {
        return escalar(QStringLiteral("SELECT Per_Desc || '|' || Per_MinE1 || '|' || Per_MinS1 || '|' || Per_MinE2 || '|' || Per_MinS2 "
                                      "|| '|' || Per_Motivo FROM [CATALOGO PERMISOS] WHERE Per_Cve = ?"),
                       {clave});
    };
    // leaving the row unchanged saves nothing
    w.barra()->setRegistro(1);
    EXPECT_EQ(w.nGrid1->TextMatrix(1, 3).toInt(), 30);
    ASSERT_TRUE(w.editarRenglon(1));
    w.terminarRenglon();
    EXPECT_EQ(fila(1), QStringLiteral("MEDICO|10|20|30|40|X"));

    // one changed cell writes that column and the reason only; another workstation's change to
    // a column not edited here stays
    exec(QStringLiteral("UPDATE [CATALOGO PERMISOS] SET Per_MinE1 = 11 WHERE Per_Cve = 1"));
    ASSERT_TRUE(w.editarRenglon(1));
    w.ntext2[4]->setText(5);
    w.terminarRenglon();
    EXPECT_EQ(fila(1), QStringLiteral("MEDICO|11|20|30|5|"));
    EXPECT_FALSE(w.barra()->Modificado());

    // a new kind shows four zeros and is inserted whole
    teclear(w.barra(), w.ntext1[0], 2);
    EXPECT_TRUE(w.slblAlta->isVisibleTo(&w));
    for (int c = 1; c <= 4; ++c) EXPECT_EQ(w.nGrid1->TextMatrix(1, c).toInt(), 0) << c;
    escribir(w.ntext1[1], QStringLiteral("ESCUELA"));
    ASSERT_TRUE(w.editarRenglon(1));
    w.ntext2[1]->setText(15);
    w.terminarRenglon();
    EXPECT_EQ(fila(2), QStringLiteral("ESCUELA|15|0|0|0|"));
}

// Typed by keys, the last minutes box still being typed when the clerk clicks the bar's
// "Grabar": the row is ended as Tab would end it, and stored.
TEST_P(CatalogosSimples, PermisoTecleadoSeGrabaConElRenglonAbierto)
{
    exec(QStringLiteral("INSERT INTO [CATALOGO PERMISOS] (Per_Cve, Per_Desc, Per_MinE1, Per_MinS1, Per_MinE2, Per_MinS2, Per_Motivo) "
                        "VALUES (1, 'MEDICO', 10, 20, 30, 40, '')"));
    kvtest::CierraModales modales;
    nHelpBar ayuda;
    NewModule::shared().gHelpBar = &ayuda;
    VA_CATPERMISOS w;
    w.show();
    w.barra()->setRegistro(1);
    ASSERT_TRUE(kvtest::abreRenglon(w.nGrid1, 1));
    // each minutes box says on the help bar what its minutes are for, as the clerk reaches it
    const char* ayudas[] = {"Minutos que se puede llegar con retardo a la hora de entrada",
                            "Minutos que se puede salir a comer con anticipación",
                            "Minutos que se puede llegar con retardo de la hora de comida"};
    int i = 0;
    for (const char* m : {"15", "25", "35"}) {
        EXPECT_EQ(ayuda.SimpleText(), QString::fromUtf8(ayudas[i++]));
        kvtest::tecleaAqui(QString::fromLatin1(m));
    }
    EXPECT_EQ(ayuda.SimpleText(), QStringLiteral("Minutos que se puede salir con anticipación"));
    NewModule::shared().gHelpBar = nullptr;
    // the last box: typed, not left
    ASSERT_TRUE(kvtest::enFoco(w.ntext2[4]));
    QTest::keyClick(kvtest::foco(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(kvtest::foco(), QStringLiteral("45"));
    QTest::mouseClick(w.barra(), Qt::LeftButton, {}, w.barra()->buttonRect(10).center());
    EXPECT_FALSE(w.nGrid1->isRowEdit());
    EXPECT_EQ(escalar(QStringLiteral("SELECT Per_MinE1 || '|' || Per_MinS1 || '|' || Per_MinE2 || '|' || Per_MinS2 FROM [CATALOGO PERMISOS] "
                                     "WHERE Per_Cve = 1")),
              QStringLiteral("15|25|35|45"));
    EXPECT_TRUE(boxes().prompts().isEmpty()) << boxes().prompts().join(QLatin1Char('\n')).toStdString();
}

// Kind 1's row typed by keys, its last box still open, and the record left by each way the bar
// leaves one: answered "Sí", the row is stored in kind 1 with the record; answered "No", or
// dropped by "Cancelar", it goes with the record. Either way the record shown next holds its own
// minutes, no row stays open, and the next "Grabar" stores nothing anywhere.
TEST_P(CatalogosSimples, RenglonAbiertoNoPasaAOtroPermiso)
{
    const std::string original = "10|20|30|40", tecleado = "15|25|35|45";
    struct Caso {
        const char* nombre;
        int respuesta; // to "Desea actualizar Registro ?"; 0: no question
        std::function<void(VA_CATPERMISOS&)> accion;
        const char* permiso1; // kind 1 afterwards: "o" as it was, "t" as typed
        int muestra;          // the kind shown afterwards
        const char* celdas;   // its cells
    };
    const auto boton = [](int b) {
        return [b](VA_CATPERMISOS& w) { QTest::mouseClick(w.barra(), Qt::LeftButton, {}, w.barra()->buttonRect(b).center()); };
    };
    const auto clave = [](VA_CATPERMISOS& w) { kvtest::teclea(w.ntext1[0], QStringLiteral("2")); };
    const Caso casos[] = {
        {"Siguiente, Sí", kv::vbOK, boton(7), "t", 2, "1|2|3|4"},
        {"Siguiente, No", kv::vbCancel, boton(7), "o", 2, "1|2|3|4"},
        {"Alta, Sí", kv::vbOK, boton(2), "t", 3, "0|0|0|0"},
        {"Alta, No", kv::vbCancel, boton(2), "o", 3, "0|0|0|0"},
        {"clave tecleada, Sí", kv::vbOK, clave, "t", 2, "1|2|3|4"},
        {"clave tecleada, No", kv::vbCancel, clave, "o", 2, "1|2|3|4"},
        {"Cancelar", 0, boton(11), "o", 1, "10|20|30|40"},
    };
    const auto fila = [this](int k) {
        return escalar(QStringLiteral("SELECT Per_MinE1 || '|' || Per_MinS1 || '|' || Per_MinE2 || '|' || Per_MinS2 "
                                      "FROM [CATALOGO PERMISOS] WHERE Per_Cve = ?"),
                       {k})
            .toStdString();
    };
    kvtest::CierraModales modales;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        exec(QStringLiteral("DELETE FROM [CATALOGO PERMISOS]"));
        exec(QStringLiteral("INSERT INTO [CATALOGO PERMISOS] (Per_Cve, Per_Desc, Per_MinE1, Per_MinS1, Per_MinE2, Per_MinS2, Per_Motivo) "
                            "VALUES (1, 'MEDICO', 10, 20, 30, 40, ''), (2, 'ESCUELA', 1, 2, 3, 4, '')"));
        VA_CATPERMISOS w;
        ASSERT_NO_FATAL_FAILURE(tecleaMinutosAbiertos(w, 1));
        boxes().clear();
        if (c.respuesta) boxes().queue(c.respuesta);
        c.accion(w);
        QApplication::processEvents();
        EXPECT_EQ(boxes().prompts(), c.respuesta ? QStringList{QStringLiteral("Desea actualizar Registro ?")} : QStringList());
        EXPECT_FALSE(w.nGrid1->isRowEdit());
        EXPECT_EQ(w.barra()->Registro(), c.muestra);
        QStringList celdas;
        for (int k = 1; k <= 4; ++k) celdas << QString::number(w.nGrid1->TextMatrix(1, k).toInt());
        EXPECT_EQ(celdas.join(QLatin1Char('|')).toStdString(), c.celdas);
        EXPECT_EQ(fila(1), *c.permiso1 == 't' ? tecleado : original);
        EXPECT_EQ(fila(2), "1|2|3|4");
        // nothing of kind 1's row is left to be stored into the record shown
        boxes().clear();
        QTest::mouseClick(w.barra(), Qt::LeftButton, {}, w.barra()->buttonRect(10).center());
        EXPECT_EQ(fila(1), *c.permiso1 == 't' ? tecleado : original);
        EXPECT_EQ(fila(2), "1|2|3|4");
        EXPECT_EQ(escalar(QStringLiteral("SELECT COUNT(*) FROM [CATALOGO PERMISOS]")), QStringLiteral("2"));
        EXPECT_TRUE(boxes().prompts().isEmpty()) << boxes().prompts().join(QLatin1Char('\n')).toStdString();
    }
}

TEST_P(CatalogosSimples, ListadosDeLosCatalogos)
{
    sPrinter::setPreviewHandler([](sPrinter&) {});
    auto cuerpo = [] {
        QStringList l;
        for (int i = 0; i < kv::printer().Paginas(); ++i) l << kv::printer().TextoPagina(i);
        return l.join(QLatin1Char('\n'));
    };
    exec(QStringLiteral("INSERT INTO [Catalogo Motivos Horas Extras] (HEClave, HEDescripcion, HEActivo) VALUES (4, 'PEDIDO', 2)"));
    VAR_HEXTRASMOTIVO::Reporte();
    EXPECT_TRUE(cuerpo().contains(QStringLiteral("PEDIDO"))) << cuerpo().toStdString();
    EXPECT_FALSE(cuerpo().contains(QStringLiteral("Total de motivos"))) << "a single reason prints no total";
    exec(QStringLiteral("INSERT INTO [Catalogo Motivos Horas Extras] (HEClave, HEDescripcion, HEActivo) VALUES (5, 'MANTTO', 1)"));
    VAR_HEXTRASMOTIVO::Reporte();
    EXPECT_TRUE(cuerpo().contains(QStringLiteral("Total de motivos:   2"))) << cuerpo().toStdString();

    exec(QStringLiteral("INSERT INTO [CATALOGO AGRUPADORES] (AGR_CVE, AGR_DESC) VALUES (12, 'ZONA SUR')"));
    VAR_AGRUPADORES::Reporte();
    EXPECT_TRUE(cuerpo().contains(QStringLiteral(" 12     ZONA SUR"))) << cuerpo().toStdString();
    sPrinter::setPreviewHandler({});
}

KV_DB_TEST_SUITE(CatalogosSimples);

} // namespace
