// Official letters: saved by their key (updated where stored, else inserted), read back with the
// period's name, deleted by key; the letter print dialog on cancel and on accept.
#include "test_captura_fixture.h"

#include "common/QtPrinters.h"
#include "common/Teclea.h"
#include "controls/nBarra.h"
#include "controls/NewModule.h"
#include "controls/nButton.h"
#include "controls/nGrid.h"
#include "controls/nText.h"
#include "core/RutinasAsistencia.h"
#include "core/tConfigEmpresa.h"
#include "core/tUsuarios.h"
#include "controls/nLabel.h"
#include "payroll/capture/PRO_CAPOFICIOS.h"
#include "payroll/capture/UT_IMPRIMEFORMATO.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>

using kv::payroll::Oficio;
namespace Reg = kv::payroll::RegistroOficios;

class CapturaOficiosTest : public kvtest::CapturaTest {
protected:
    void SetUp() override
    {
        kvtest::CapturaTest::SetUp();
        if (IsSkipped()) return;
        NewModule::shared().gCnn = &cnn();
        kvtest::usuariosConDerechos(cnn());
        ASSERT_TRUE(Usuario().USUARIO_OPEN(1));
        empleado(7);
        exec("INSERT INTO [HISTORICO DE PERIODOS] (IPYEAR, IPTIPO, IPNO, IPNOM) VALUES (2026, 1, 4, 'Semana 4')");
    }
    void TearDown() override
    {
        UT_IMPRIMEFORMATO::setConductor({});
        Usuario().USUARIO_CLOSE();
        NewModule::shared().gCnn = nullptr;
        kvtest::CapturaTest::TearDown();
    }
};

TEST_P(CapturaOficiosTest, LettersAreSavedAndDeletedByKey)
{
    Oficio a;
    a.fecha = QDate(2026, 2, 3);
    a.cons = 1;
    a.descripcion = "FALTA";
    a.oficio = "OF-1";
    a.anio = 2026, a.tipo = 1, a.numero = 4;
    Oficio b = a;
    b.cons = 2;
    b.anio = 2025; // a period the history does not hold
    ASSERT_TRUE(Reg::Grabar(7, a));
    ASSERT_TRUE(Reg::Grabar(7, b));
    a.comentario = "CORREGIDO";
    ASSERT_TRUE(Reg::Grabar(7, a)); // same key: updated, not doubled
    QList<Oficio> l = Reg::leer(7);
    ASSERT_EQ(l.size(), 2);
    EXPECT_EQ(l[0].comentario, "CORREGIDO");
    EXPECT_EQ(l[0].periodo, "Semana 4");
    EXPECT_EQ(l[1].periodo, "");
    ASSERT_TRUE(Reg::borrar(7, a.fecha, 2));
    EXPECT_EQ(Reg::leer(7).size(), 1);

    // The window shows the employee's letters with no capture row.
    PRO_CAPOFICIOS w;
    w.Buscar(7);
    EXPECT_EQ(w.empleado(), 7);
    EXPECT_EQ(w.nGrid1->Rows(), 1);
    // its capture date whole in its column (the cell's text leaves 4 pixels of margin)
    const QString fecha = w.nGrid1->FormatText(1, PRO_CAPOFICIOS::ColFecha);
    EXPECT_EQ(fecha, QStringLiteral("03/02/2026"));
    EXPECT_LE(w.nGrid1->surface()->fontMetrics().horizontalAdvance(fecha) + 4, w.nGrid1->ColWidth(PRO_CAPOFICIOS::ColFecha));
    w.nGrid1->setTextMatrix(1, PRO_CAPOFICIOS::ColDesc, "OTRA");
    w.nGrid1->setTextMatrix(1, PRO_CAPOFICIOS::ColMod, 1);
    ASSERT_TRUE(w.Grabar());
    EXPECT_EQ(Reg::leer(7).value(0).descripcion, "OTRA");
    EXPECT_EQ(contar("SELECT COUNT(*) FROM [REGISTRO OFICIOS]"), 1);
}

// An employee with no letters yet: the empty grid starts a row by keys, the letter is typed box
// by box and left by Tab, and the bar's "Grabar" stores it, with the row ended or still open.
TEST_P(CapturaOficiosTest, ANewLetterIsTypedByKeysAndStored)
{
    ASSERT_TRUE(ConfigEmpresa().Grabar(QStringLiteral("IP_ANIO"), 2026));
    ConfigEmpresa().Leer(true);
    struct Caso {
        long emp;
        bool terminado; // the row ended by Tab past its last box before saving
        const char *fecha, *descripcion, *observaciones, *oficio;
    };
    const Caso casos[] = {{9, true, "03022026", "FALTA INJUSTIFICADA", "SIN AVISO", "OF-12"},
                          {10, false, "10022026", "RETARDO", "TRAFICO", "OF-13"}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.emp);
        empleado(c.emp, QString(), 1000); // payroll type 1: the periods of 2026 type 1
        PRO_CAPOFICIOS w;
        w.show();
        QApplication::setActiveWindow(&w);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
        w.Buscar(c.emp);
        ASSERT_EQ(w.nGrid1->Rows(), 0);
        QStringList vistas; // the columns a clerk sees, in order
        for (int col = 1; col <= w.nGrid1->Cols(); ++col)
            if (w.nGrid1->ColVisible(col)) vistas << w.nGrid1->ColHeader(col);
        EXPECT_EQ(vistas, (QStringList{"Fecha cap.", "Período donde no aplicó", "Descripción", "Observaciones", "Oficio"}));
        ASSERT_TRUE(kvtest::abreRenglon(w.nGrid1, 1)) << "the empty grid starts a letter";
        ASSERT_TRUE(kvtest::enFoco(w.ntext1[1]));
        EXPECT_EQ(w.ntext1[1]->Text().toDate(), QDate::currentDate());
        kvtest::tecleaAqui(QString::fromLatin1(c.fecha));
        ASSERT_TRUE(kvtest::enFoco(w.ntext1[3])) << "from the date to the period list";
        kvtest::tecleaAqui(QStringLiteral("Semana 4"));
        ASSERT_TRUE(kvtest::enFoco(w.ntext1[4]));
        kvtest::tecleaAqui(QString::fromLatin1(c.descripcion));
        kvtest::tecleaAqui(QString::fromLatin1(c.observaciones));
        if (c.terminado) {
            kvtest::tecleaAqui(QString::fromLatin1(c.oficio));
            EXPECT_FALSE(w.nGrid1->isRowEdit());
        } else {
            ASSERT_TRUE(kvtest::enFoco(w.ntext1[6]));
            QTest::keyClicks(kvtest::foco(), QString::fromLatin1(c.oficio));
            EXPECT_TRUE(w.nGrid1->isRowEdit());
        }
        ASSERT_TRUE(w.nBarra1->buttonEnabled(10)) << "Grabar is offered";
        QTest::mouseClick(w.nBarra1, Qt::LeftButton, {}, w.nBarra1->buttonRect(10).center());
        QApplication::processEvents();
        const QList<Oficio> l = Reg::leer(c.emp);
        ASSERT_EQ(l.size(), 1) << boxes().prompts().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(l[0].fecha, QDate::fromString(QString::fromLatin1(c.fecha), QStringLiteral("ddMMyyyy")));
        EXPECT_EQ(l[0].cons, 1);
        EXPECT_EQ(l[0].descripcion, QString::fromLatin1(c.descripcion));
        EXPECT_EQ(l[0].comentario, QString::fromLatin1(c.observaciones));
        EXPECT_EQ(l[0].oficio, QString::fromLatin1(c.oficio));
        EXPECT_EQ(QList<int>({l[0].anio, l[0].tipo, l[0].numero}), QList<int>({2026, 1, 4}));
        EXPECT_FALSE(w.nBarra1->Modificado());
        EXPECT_EQ(w.nGrid1->Rows(), 1);
        // the saved letter shows no cell as changed and unsaved
        for (int col = 1; col <= PRO_CAPOFICIOS::kColumnas; ++col) EXPECT_FALSE(w.nGrid1->CellModificado(1, col)) << "column " << col;
    }
    ConfigEmpresa().IP_ANIO = 0;
}

// Choosing the employee by keys leaves nothing to save; a letter typed and not saved is offered
// for saving before another employee's letters show: stored when accepted, dropped when not.
TEST_P(CapturaOficiosTest, AnotherEmployeeTypedOffersTheUnsavedLetter)
{
    ASSERT_TRUE(ConfigEmpresa().Grabar(QStringLiteral("IP_ANIO"), 2026));
    ConfigEmpresa().Leer(true);
    empleado(9, QString(), 1000);
    empleado(10, QString(), 1000);
    const struct {
        const char* caso;
        int respuesta;
        qsizetype guardadas;
    } casos[] = {{"se guarda", NewModule::vbOK, 1}, {"se descarta", NewModule::vbCancel, 0}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        exec("DELETE FROM [REGISTRO OFICIOS]");
        boxes().clear();
        PRO_CAPOFICIOS w;
        w.show();
        QApplication::setActiveWindow(&w);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
        ASSERT_TRUE(kvtest::teclea(w.ntxtEmpCve, QStringLiteral("9")));
        EXPECT_EQ(w.empleado(), 9);
        EXPECT_FALSE(w.nBarra1->Modificado()) << "choosing the employee is no edit";
        ASSERT_TRUE(kvtest::abreRenglon(w.nGrid1, 1));
        for (const char* t : {"03022026", "Semana 4", "FALTA", "SIN AVISO", "OF-20"}) kvtest::tecleaAqui(QString::fromLatin1(t));
        ASSERT_FALSE(w.nGrid1->isRowEdit());
        ASSERT_TRUE(w.nBarra1->Modificado());
        EXPECT_TRUE(boxes().prompts().isEmpty()) << boxes().prompts().join(QLatin1Char('|')).toStdString();
        boxes().queue(c.respuesta);
        ASSERT_TRUE(kvtest::teclea(w.ntxtEmpCve, QStringLiteral("10")));
        EXPECT_EQ(boxes().titles(), QStringList{QStringLiteral("Actualizar información")});
        EXPECT_EQ(w.empleado(), 10);
        EXPECT_EQ(Reg::leer(9).size(), c.guardadas);
        EXPECT_FALSE(w.nBarra1->Modificado());
    }
    ConfigEmpresa().IP_ANIO = 0;
}

TEST_P(CapturaOficiosTest, TheEmployeeShownBringsHisPhoto)
{
    empleado(8);
    QTemporaryDir fotos;
    QImage img(8, 8, QImage::Format_RGB32);
    img.fill(Qt::cyan);
    ASSERT_TRUE(img.save(fotos.filePath(QStringLiteral("7.JPG")), "JPG"));
    {
        PRO_CAPOFICIOS sinCarpeta;
        EXPECT_TRUE(sinCarpeta.sFoto->isHidden()) << "no frame where no photo can show";
    }
    RutinasAsistencia::RegisterPut(QStringLiteral("ERFOTOS"), fotos.path(), 0);
    PRO_CAPOFICIOS w;
    EXPECT_FALSE(w.sFoto->isHidden());
    w.Buscar(7);
    EXPECT_FALSE(w.sFoto->pixmap().isNull());
    EXPECT_EQ(w.ntxtEmpCve->Text().toLongLong(), 7) << "the key box shows the employee shown";
    w.Buscar(8);
    EXPECT_TRUE(w.sFoto->pixmap().isNull()) << "employee 8 has no photo";
    EXPECT_EQ(w.ntxtEmpCve->Text().toLongLong(), 8);
    // An empty key (a box left empty) is no employee: the one shown stays, box and name alike.
    const QString nombre = w.nLabel3->Caption();
    w.Buscar(0);
    EXPECT_EQ(w.empleado(), 8);
    EXPECT_EQ(w.ntxtEmpCve->Text().toLongLong(), 8);
    EXPECT_EQ(w.nLabel3->Caption(), nombre);
}

TEST_P(CapturaOficiosTest, PrintDialogCancelAndAccept)
{
    QDate fecha;
    QString oficio;
    UT_IMPRIMEFORMATO::setConductor([](UT_IMPRIMEFORMATO& d) { d.nButton1[1]->Click(); });
    EXPECT_TRUE(UT_IMPRIMEFORMATO::Doit(fecha, oficio));
    UT_IMPRIMEFORMATO::setConductor([this](UT_IMPRIMEFORMATO& d) {
        EXPECT_EQ(d.nText1->Text().toDate(), QDate::currentDate());
        d.nText1->setText(QString());
        EXPECT_FALSE(d.aceptar());
        EXPECT_EQ(boxes().prompts().last(), "No ha indicado la fecha del oficio.");
        d.nText1->setText(QDate(2026, 5, 4));
        d.nText2->setText("   ");
        EXPECT_FALSE(d.aceptar());
        EXPECT_EQ(boxes().prompts().last(), "No ha indicado el oficio.");
        d.nText2->setText("OF-77");
        d.nButton1[0]->Click();
    });
    EXPECT_FALSE(UT_IMPRIMEFORMATO::Doit(fecha, oficio));
    EXPECT_EQ(fecha, QDate(2026, 5, 4));
    EXPECT_EQ(oficio, "OF-77");
}

KV_DB_TEST_SUITE(CapturaOficiosTest);
