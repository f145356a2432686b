// The special-permit and additional-concept catalogue offscreen on both engines: what a save
// writes, the key limit, the layout by kind, and the push of the whole catalogue to a real local
// kiosk server (request, answers and the label).
#include "SeleccionFixture.h"
#include "common/MiniHttp.h"
#include "common/Teclea.h"
#include "common/TestDb.h"
#include "controls/NewModule.h"
#include "controls/nBarra.h"
#include "controls/nCheck.h"
#include "controls/nFrame.h"
#include "controls/nLabel.h"
#include "controls/nText.h"
#include "core/Insta.h"
#include "core/sPrinter.h"
#include "core/RutinasAsistencia.h"
#include "core/tUsuarios.h"
#include "personnel/VA_CATCON.h"

#include <QTest>
#include <memory>

using kv::personnel::VA_CATCON;

namespace {

// Drives the catalogue window on a test database and, for the push, against a small HTTP server
// run by the test. A test stores rows with permiso or exec, opens the window with abrir, fills
// boxes through escribe and elige or by typing, and then saves, exports or prints. Results are
// read back from the table, from the requests the server recorded, from the message boxes or from
// the printed page. The kiosk address and the company id are registered settings, not arguments,
// so they have to be in place before ExportaChecadasAKiosko is called.
class VentanaConceptos : public kvtest::PersonalTest {
protected:
    void TearDown() override
    {
        w.reset();
        Insta::swEmpresa = 0;
        PersonalTest::TearDown();
    }
    // Replaces the window held in w. The new one is built before the old one is released, so a
    // test that opens twice calls w.reset() first to avoid having two alive.
    void abrir()
    {
        // The payroll concepts' catalogue is registered by the payroll area, which this program lacks.
        NewModule::AddCatalogo(QStringLiteral("CONCEPTOS,CATALOGO CONCEPTOS,|IDCONC,3|ICNOM,50"));
        w = std::make_unique<VA_CATCON>();
        w->show();
    }
    // The address is stored with a blank on either side, so a push that reaches the server also
    // shows that the blanks are trimmed.
    void kiosko(const QString& nomEmp)
    {
        RutinasAsistencia::RegisterPut(QStringLiteral("URL_KIOSKO"), QStringLiteral(" ") + http.url() + QStringLiteral(" "));
        RutinasAsistencia::RegisterPut(QStringLiteral("NOM_EMP"), nomEmp);
    }
    // The values are bound, so a name with an apostrophe such as PERMISO D'ANGELO needs no
    // escaping.
    void permiso(int clave, const QString& nombre, int tipo)
    {
        exec(QStringLiteral("INSERT INTO [CATALOGO MOVIMIENTOS] (CLAVE, NOMBRE, TIPOMOV) VALUES (?, ?, ?)"), {clave, nombre, tipo});
    }
    static void escribe(nText* t, const QVariant& v)
    {
        t->setText(v);
        t->setModificado(true);
    }
    // An item picked from a list: the list reports the click.
    static void elige(nText* t, const QVariant& v)
    {
        // The value must be in place before Click is emitted, since a directly connected slot runs
        // inside the emit and would otherwise see the old kind.
        escribe(t, v);
        emit t->Click();
    }
    bool grabar()
    {
        w->barra()->setModificado(true);
        return w->barra()->doSave();
    }
    QString valor(const QString& sql, const QVariantList& p = {}) { return cnn().scalar(sql, p).toString(); }
    kvtest::MiniHttp http;
    std::unique_ptr<VA_CATCON> w;
};

TEST_P(VentanaConceptos, GrabaCadaColumnaYElDisenoSigueAlTipo)
{
    abrir();
    w->barra()->setRegistro(12);
    w->nText1[0]->setText(12);
    EXPECT_TRUE(w->slblAlta->isVisibleTo(w.get()));
    escribe(w->nText1[1], QStringLiteral("PERMISO SINDICAL"));
    escribe(w->nText1[5], QStringLiteral("SINDICAL"));
    elige(w->nText1[3], 6);
    // an additional concept shows how it is calculated, above the concepts frame
    EXPECT_TRUE(w->Frame2->isVisibleTo(w.get()));
    const int abajo = w->Frame1->y();
    EXPECT_GE(abajo, w->Frame2->geometry().bottom());
    // every kind's name fits the list box, whose open list is as wide as the box
    const QFontMetrics fm(w->nText1[3]->font());
    // List counts from 1. The 4 added pixels leave some slack beside the text.
    for (int i = 1; i <= w->nText1[3]->ListCount(); ++i)
        EXPECT_LE(fm.horizontalAdvance(w->nText1[3]->List(i)) + 4, w->nText1[3]->editBoxGeometry().width()) << i;
    escribe(w->nText1[2], 101);
    escribe(w->nText1[4], 102);
    escribe(w->nText1[6], 103);
    escribe(w->nText1[7], 2);
    escribe(w->nText1[8], QStringLiteral("150.5"));
    w->nCheck1->setValue(true);
    ASSERT_TRUE(grabar()) << boxes().prompts().join(QLatin1Char('|')).toStdString();

    const QString sql = QStringLiteral("SELECT NOMBRE, NOMBRECORTO, TIPOMOV, NOMINA, CONSEP, NVECES, FORMACALC, VALOR, Usuario "
                                       "FROM [CATALOGO MOVIMIENTOS] WHERE CLAVE = 12");
    nRecordset rs = cnn().open(sql);
    ASSERT_FALSE(rs.eof());
    EXPECT_EQ(rs.text(QStringLiteral("NOMBRE")), QStringLiteral("PERMISO SINDICAL"));
    EXPECT_EQ(rs.text(QStringLiteral("NOMBRECORTO")), QStringLiteral("SINDICAL"));
    EXPECT_EQ(rs.toLong(QStringLiteral("TIPOMOV")), 6);
    // Three different numbers for three similar columns: 101, 102 and 103 would show up a swap
    // between boxes 2, 4 and 6.
    EXPECT_EQ(rs.toLong(QStringLiteral("NOMINA")), 101);
    EXPECT_EQ(rs.toLong(QStringLiteral("CONSEP")), 102);
    EXPECT_EQ(rs.toLong(QStringLiteral("NVECES")), 103);
    EXPECT_EQ(rs.toLong(QStringLiteral("FORMACALC")), 2);
    // Compared as a number, so 150.5 and 150.50 both pass, however the engine writes its decimals.
    EXPECT_EQ(rs.text(QStringLiteral("VALOR")).toDouble(), 150.5);
    EXPECT_EQ(rs.toLong(QStringLiteral("Usuario")), Usuario().USER_ID);
    // The flag may read back as 1 or as true, and both count as set.
    EXPECT_TRUE(valor(QStringLiteral("SELECT UNIDADESHORA FROM [CATALOGO MOVIMIENTOS] WHERE CLAVE = 12")).contains(QRegularExpression("^(1|true)$")));
    EXPECT_EQ(cnn().scalar(QStringLiteral("SELECT Actualizacion FROM [CATALOGO MOVIMIENTOS] WHERE CLAVE = 12")).toDate(), QDate::currentDate());

    // any other kind hides the additional-concept boxes; the concepts frame stays where the
    // clerk saw it, so a click aimed at its boxes lands in them
    elige(w->nText1[3], 7);
    EXPECT_FALSE(w->Frame2->isVisibleTo(w.get()));
    EXPECT_EQ(w->Frame1->y(), abajo);
    // Going to record 0 and back forces a fresh load. Kind 7 was picked but not saved, so the
    // stored 6 returns and with it the additional-concept frame.
    w->barra()->setRegistro(0);
    w->barra()->setRegistro(12);
    EXPECT_FALSE(w->slblAlta->isVisibleTo(w.get()));
    EXPECT_TRUE(w->Frame2->isVisibleTo(w.get()));
    EXPECT_EQ(w->Frame1->y(), abajo);
}

// An additional concept typed as a clerk types it: each box typed and left by Tab, the kind and
// the calculation chosen by typing their names, "Valor" with its cents, "Grabar" clicked.
TEST_P(VentanaConceptos, UnConceptoTecleadoSeGrabaComoSeTecleo)
{
    kvtest::CierraModales modales;
    abrir();
    ASSERT_TRUE(kvtest::teclea(w->nText1[0], QStringLiteral("12")));
    EXPECT_TRUE(w->slblAlta->isVisibleTo(w.get()));
    ASSERT_TRUE(kvtest::teclea(w->nText1[1], QStringLiteral("BONO DE ASISTENCIA")));
    ASSERT_TRUE(kvtest::teclea(w->nText1[5], QStringLiteral("BONOASIS")));
    ASSERT_TRUE(kvtest::teclea(w->nText1[3], QStringLiteral("Concepto")));
    // The typed name becomes a number: Concepto gives kind 6, and Importe below gives calculation
    // 2, which is what the table stores.
    EXPECT_EQ(w->nText1[3]->Text().toInt(), 6);
    EXPECT_TRUE(w->Frame2->isVisibleTo(w.get()));
    ASSERT_TRUE(kvtest::teclea(w->nText1[7], QStringLiteral("Importe")));
    // The cents are the point here: 150.50 must come back as 150.5, while a lost decimal point
    // would store 15050.
    ASSERT_TRUE(kvtest::teclea(w->nText1[8], QStringLiteral("150.50")));
    // Saves through the button rather than grabar, so nothing in the test sets the changed flags
    // by hand and they must come from the typing.
    QTest::mouseClick(w->barra(), Qt::LeftButton, {}, w->barra()->buttonRect(10).center());
    nRecordset rs = cnn().open(QStringLiteral("SELECT NOMBRE, NOMBRECORTO, TIPOMOV, FORMACALC, VALOR FROM [CATALOGO MOVIMIENTOS] WHERE CLAVE = 12"));
    ASSERT_FALSE(rs.eof()) << boxes().prompts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(rs.text(QStringLiteral("NOMBRE")), QStringLiteral("BONO DE ASISTENCIA"));
    EXPECT_EQ(rs.text(QStringLiteral("NOMBRECORTO")), QStringLiteral("BONOASIS"));
    EXPECT_EQ(rs.toLong(QStringLiteral("TIPOMOV")), 6);
    EXPECT_EQ(rs.toLong(QStringLiteral("FORMACALC")), 2);
    EXPECT_EQ(rs.text(QStringLiteral("VALOR")).toDouble(), 150.5);
}

TEST_P(VentanaConceptos, UnaClaveMayorA99SeRechazaSalvoEnLaEdicion751)
{
    // 99 is the highest key allowed, so a row stored there would reveal a refused key being cut
    // down to fit.
    permiso(99, QStringLiteral("ULTIMO"), 1);
    abrir();
    // 100 is the first key past the limit; 250 is refused now and accepted further down under the
    // other edition.
    for (int k : {100, 250}) {
        boxes().clear();
        w->barra()->setRegistro(k);
        w->nText1[0]->setText(k);
        escribe(w->nText1[1], QStringLiteral("NUEVO"));
        EXPECT_FALSE(grabar()) << k;
        EXPECT_EQ(boxes().prompts(), QStringList{QStringLiteral("El número de permiso debe estar entre 1 y 99.")}) << k;
    }
    // Neither refusal touched 99 or added a row: the name is still ULTIMO and the count still 1.
    EXPECT_EQ(valor(QStringLiteral("SELECT NOMBRE FROM [CATALOGO MOVIMIENTOS] WHERE CLAVE = 99")), QStringLiteral("ULTIMO"));
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM [CATALOGO MOVIMIENTOS]")), QStringLiteral("1"));

    // Released before the edition changes, so that the next abrir builds its window under the new
    // value with no older one alive.
    w.reset();
    Insta::swEmpresa = Insta::kEdicionZeltamora;
    abrir();
    w->barra()->setRegistro(250);
    w->nText1[0]->setText(250);
    escribe(w->nText1[1], QStringLiteral("CLAVE LARGA"));
    ASSERT_TRUE(grabar()) << boxes().prompts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(valor(QStringLiteral("SELECT NOMBRE FROM [CATALOGO MOVIMIENTOS] WHERE CLAVE = 250")), QStringLiteral("CLAVE LARGA"));
}

TEST_P(VentanaConceptos, ElCatalogoCompletoViajaComoJsonYLaRespuestaSeMuestra)
{
    permiso(1, QStringLiteral("PERMISO D'ANGELO"), 1);
    permiso(7, QStringLiteral("OMISION ENTRADA"), 7);
    permiso(9, QStringLiteral("BONO"), 6);
    kiosko(QStringLiteral("EMP'1"));
    // The answer is two counts, updated first and new second: 3,2 becomes 3 updated and 2 new in
    // the label.
    http.responder("/RerozuVozozo/PermisosEspecialesPUT", 200, "3,2");
    abrir();
    w->ExportaChecadasAKiosko();
    ASSERT_EQ(http.peticiones().size(), 1);
    const kvtest::MiniHttp::Peticion& p = http.peticiones().first();
    EXPECT_EQ(p.metodo, "POST");
    EXPECT_EQ(p.contentType, "application/json; charset=utf-8");
    // every kind goes, omissions and additional concepts too; the apostrophes travel whole
    const QString cuerpo = QString::fromUtf8(p.cuerpo);
    // The start is matched as a whole, but the entries are looked for one by one, so their order
    // in the list is left open.
    EXPECT_TRUE(cuerpo.startsWith(QStringLiteral("{\"nombre\":\"Prueba\",\"IdBD\":\"EMP'1\",\"ListaPermisosEspeciales\":[")))
        << cuerpo.toStdString();
    for (const char* e : {"{\"Clave\":1,\"Nombre\":\"PERMISO D'ANGELO\",\"TipoPermiso\":1}", "{\"Clave\":7,\"Nombre\":\"OMISION ENTRADA\",\"TipoPermiso\":7}",
                          "{\"Clave\":9,\"Nombre\":\"BONO\",\"TipoPermiso\":6}"})
        EXPECT_TRUE(cuerpo.contains(QString::fromUtf8(e))) << e;
    EXPECT_EQ(boxes().prompts(), QStringList{QStringLiteral("Finalizado")});
    EXPECT_EQ(w->nLabel4->Caption(), QStringLiteral("Registros actualizados:     3     \nRegistros nuevos:     2"));
    EXPECT_TRUE(w->nLabel4->isVisibleTo(w.get()));
}

TEST_P(VentanaConceptos, SinNadaQueContarLaEtiquetaLoDice)
{
    const QString ninguno = QStringLiteral("No se actualizó ningún registro.");
    // cajas lists the exact prompts in order; peticiones tells a push that was not sent from one
    // whose answer held nothing to count.
    struct Caso {
        const char* nomEmp;
        bool permisos;
        int status;
        QByteArray respuesta;
        int peticiones;
        QStringList cajas;
    };
    // 0,0 is a good answer with nothing to report, so it ends in Finalizado. listo is not a pair
    // of counts and is shown back to the user. Status 500 shows the JSON that was sent and then
    // the error with the server's reply.
    const Caso casos[] = {
        {"", true, 200, "3,2", 0, {}},                 // no company id: nothing is sent
        {"EMP1", false, 200, "3,2", 0, {}},            // an empty catalogue: nothing is sent
        {"EMP1", true, 200, "0,0", 1, {QStringLiteral("Finalizado")}},
        {"EMP1", true, 200, "listo", 1, {QStringLiteral("Falló respuesta.\nlisto")}},
        {"EMP1", true, 500, "boom", 1, {QStringLiteral("json:\n{\"nombre\":\"Prueba\",\"IdBD\":\"EMP1\",\"ListaPermisosEspeciales\":"
                                                       "[{\"Clave\":4,\"Nombre\":\"DIA\",\"TipoPermiso\":4}]}"),
                                        QStringLiteral("Error-boom")}},
    };
    for (const Caso& c : casos) {
        exec(QStringLiteral("DELETE FROM [CATALOGO MOVIMIENTOS]"));
        if (c.permisos) permiso(4, QStringLiteral("DIA"), 4);
        // A new server per case starts with no recorded requests, so the count below belongs to
        // this case alone; its address has to be registered again each time.
        kvtest::MiniHttp servidor;
        RutinasAsistencia::RegisterPut(QStringLiteral("URL_KIOSKO"), servidor.url());
        RutinasAsistencia::RegisterPut(QStringLiteral("NOM_EMP"), QString::fromUtf8(c.nomEmp));
        servidor.responder("/RerozuVozozo/PermisosEspecialesPUT", c.status, c.respuesta);
        boxes().clear();
        abrir();
        w->ExportaChecadasAKiosko();
        EXPECT_EQ(servidor.peticiones().size(), c.peticiones) << c.respuesta.constData();
        EXPECT_EQ(boxes().prompts(), c.cajas) << c.respuesta.constData();
        EXPECT_EQ(w->nLabel4->Caption(), ninguno) << c.respuesta.constData();
        w.reset();
    }
}

TEST_P(VentanaConceptos, SinDireccionDelKioskoElErrorSeReportaYNadaSeCuenta)
{
    permiso(4, QStringLiteral("DIA"), 4);
    // The company id is set and the catalogue has a row, so neither of the quiet exits of the
    // previous test applies and the push gets as far as needing the address.
    RutinasAsistencia::RegisterPut(QStringLiteral("NOM_EMP"), QStringLiteral("EMP1"));
    abrir();
    w->ExportaChecadasAKiosko();
    ASSERT_EQ(boxes().prompts().size(), 1);
    // The message must name the missing setting; the rest of its wording is left open.
    EXPECT_TRUE(boxes().prompts().first().contains(QStringLiteral("URL_KIOSKO"))) << boxes().prompts().first().toStdString();
    EXPECT_EQ(w->nLabel4->Caption(), QStringLiteral("No se actualizó ningún registro."));
}

TEST_P(VentanaConceptos, ElListadoPoneCadaValorEnSuColumna)
{
    exec(QStringLiteral("INSERT INTO [CATALOGO MOVIMIENTOS] (CLAVE, NOMBRE, NOMBRECORTO, TIPOMOV, NOMINA, CONSEP, NVECES, CONSUMESALDO) "
                        "VALUES (5, 'GOCE PARCIAL', 'GPARC', 1, 101, 102, 103, ?)"),
         {true});
    exec(QStringLiteral("INSERT INTO [CATALOGO MOVIMIENTOS] (CLAVE, NOMBRE, TIPOMOV, CONSUMESALDO) VALUES (8, 'SIN TIPO', 3, ?)"), {false});
    abrir();
    sPrinter& p = kv::printer();
    w->nBarra1_Imprimir();
    ASSERT_GE(p.Paginas(), 1);
    const QStringList lineas = p.TextoPagina(0);
    const QString texto = lineas.join(QLatin1Char('\n'));
    // -1 means the line was not found. The checks after the loop want enc at 0 or more and both
    // rows below it, so a missing row fails just as one printed above the heading does.
    int enc = -1, cinco = -1, ocho = -1;
    for (int i = 0; i < lineas.size(); ++i) {
        if (lineas[i].startsWith(QStringLiteral("Clave   Nombre"))) enc = i;
        if (lineas[i].contains(QStringLiteral("GOCE PARCIAL"))) cinco = i;
        if (lineas[i].contains(QStringLiteral("SIN TIPO"))) ocho = i;
    }
    ASSERT_GE(enc, 0) << texto.toStdString();
    ASSERT_GT(cinco, enc) << texto.toStdString();
    ASSERT_GT(ocho, enc) << texto.toStdString();
    const QString& l = lineas[cinco];
    // indexOf gives the first match, so a value must start at its column and not appear earlier in
    // the line. Key 5 sits at 4, inside the eight columns the heading gives to Clave.
    EXPECT_EQ(l.indexOf(QStringLiteral("5")), 4);
    EXPECT_EQ(l.indexOf(QStringLiteral("GOCE PARCIAL")), 8);
    EXPECT_EQ(l.indexOf(QStringLiteral("GPARC")), 42);
    EXPECT_EQ(l.indexOf(QStringLiteral("Permiso con goce parcial")), 56);
    EXPECT_EQ(l.indexOf(QStringLiteral("101")), 88);
    EXPECT_EQ(l.indexOf(QStringLiteral("102")), 97);
    EXPECT_EQ(l.indexOf(QStringLiteral("103")), 108);
    EXPECT_EQ(l.indexOf(QStringLiteral("Sí")), 120);
    // a kind without a name prints nothing in its place
    EXPECT_EQ(lineas[ocho].mid(56, 27).trimmed(), QString());
    // The flag keeps its column although several values before it are missing in this row.
    EXPECT_EQ(lineas[ocho].indexOf(QStringLiteral("No")), 120);
}

} // namespace

// TEST_P bodies run only for the parameters their suite is instantiated with, so a new fixture
// needs a line like this one.
KV_DB_TEST_SUITE(VentanaConceptos);
