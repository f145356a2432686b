// Official letters: saved by their key (updated where stored, else inserted), read back with the
// period's name, deleted by key; the letter print dialog on cancel and on accept.
#include "test_captura_fixture.h"

#include "common/QtPrinters.h"
#include "controls/NewModule.h"
#include "controls/nButton.h"
#include "controls/nGrid.h"
#include "controls/nText.h"
#include "core/RutinasAsistencia.h"
#include "core/tUsuarios.h"
#include "controls/nLabel.h"
#include "payroll/capture/PRO_CAPOFICIOS.h"
#include "payroll/capture/UT_IMPRIMEFORMATO.h"

#include <QImage>
#include <QLabel>
#include <QTemporaryDir>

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
    w.nGrid1->setTextMatrix(1, PRO_CAPOFICIOS::ColDesc, "OTRA");
    w.nGrid1->setTextMatrix(1, PRO_CAPOFICIOS::ColMod, 1);
    ASSERT_TRUE(w.Grabar());
    EXPECT_EQ(Reg::leer(7).value(0).descripcion, "OTRA");
    EXPECT_EQ(contar("SELECT COUNT(*) FROM [REGISTRO OFICIOS]"), 1);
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
