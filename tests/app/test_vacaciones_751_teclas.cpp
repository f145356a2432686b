// "Reporte de vacaciones" on a company of edition 751 holding a year of the demo's use, reached
// from Reportes and worked only by keys: the boxes, lists and options it opens on, a period typed
// into its date boxes, and the edition's listing printed from the bar and read back from its PDF.
// On SQLite and PostgreSQL.
#include "DemoEnMotor.h"
#include "common/PdfText.h"
#include "common/Reportes.h"
#include "common/Teclea.h"
#include "common/TestDb.h"
#include "controls/nCheck.h"
#include "controls/nNavigation.h"
#include "controls/nText.h"
#include "core/Db.h"
#include "core/Insta.h"
#include "core/sPrinter.h"
#include "reports/verification/REP_VACACIONES.h"

#include <QDate>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>

namespace vacaciones_751_teclas {
using kvtest::asienta;
using kvtest::Engine;

class Vacaciones751Teclas : public kvtest::DemoEnMotor {
protected:
    Vacaciones751Teclas() : DemoEnMotor("vac751teclas", Demo::Datos(6, 12), QSize(1366, 768 - 40 - 30)) { d.edicion = 751; }
};

TEST_P(Vacaciones751Teclas, CajasAlAbrirYListadoDeLaEdicion)
{
    ASSERT_EQ(Insta::swEmpresa, Insta::kEdicionZeltamora);
    auto* w = qobject_cast<kv::reports::REP_VACACIONES*>(abreVentana(QStringLiteral("Reportes"), QStringLiteral("Reporte de vacaciones")));
    ASSERT_TRUE(w);

    // The boxes by index with their captions; the lists with what they open on.
    const struct {
        int caja;
        const char* caption;
    } cajas[] = {{0, "Reporte:"}, {2, "No. de empleado :"}, {3, "Turno :"}, {4, "Centro de costo :"},
                 {5, "Departamento :"}, {6, "Clase lab."}, {10, "Nómina:"}};
    for (const auto& c : cajas) {
        nText* t = w->stxt(c.caja);
        ASSERT_TRUE(t) << c.caja;
        EXPECT_EQ(t->Caption().trimmed(), QString::fromUtf8(c.caption).trimmed()) << c.caja;
        EXPECT_TRUE(t->isVisibleTo(w)) << c.caja;
    }
    EXPECT_EQ(w->stxt(0)->CurrentText(), QStringLiteral("Reporte de vacaciones "));
    EXPECT_EQ(w->stxt(1)->Text().toString(), QStringLiteral("Reporte de captura de Vacaciones"));
    QStringList ordenes;
    for (int i = 1; i <= w->txtOrden->ListCount(); ++i) ordenes << w->txtOrden->List(i);
    EXPECT_EQ(ordenes.join(QLatin1Char('|')),
              QStringLiteral("Numérico|Alfabético|Departamental|Fecha de captura"));
    EXPECT_EQ(w->txtOrden->CurrentText(), QStringLiteral("Numérico"));
    EXPECT_EQ(w->Combo1->CurrentText(), QStringLiteral("Vigentes"));
    EXPECT_FALSE(w->nChK2_0->isVisibleTo(w)) << "no compact printing in this edition";
    EXPECT_TRUE(w->stxt(8)->Text().toDate().isValid());

    // The whole year of vacations, typed into the date boxes.
    const QDate hasta = QDate::currentDate();
    const QDate desde = hasta.addYears(-1);
    EXPECT_TRUE(kvtest::teclea(w->stxt(8), desde.toString(QStringLiteral("dd/MM/yyyy"))));
    EXPECT_TRUE(kvtest::teclea(w->stxt(9), hasta.toString(QStringLiteral("dd/MM/yyyy"))));
    EXPECT_EQ(w->stxt(8)->Text().toDate(), desde);
    EXPECT_EQ(w->stxt(9)->Text().toDate(), hasta);
    const QVariant quien = kv::cnn().scalar(
        QStringLiteral("SELECT MIN(VAC_EMPCVE) FROM [REGISTRO DE VACACIONES] AS MA JOIN [CATALOGO EMPLEADOS] AS CE ON CE.NTRAB = MA.VAC_EMPCVE "
                       "WHERE MA.VAC_FECHA >= ? AND MA.VAC_FECHA <= ? AND CE.NVIGENTE <> 0"),
        {desde.startOfDay(), hasta.startOfDay()});
    ASSERT_TRUE(quien.isValid() && quien.toInt() > 0) << "the demo's year holds a vacation";
    const QString nombre = kv::cnn()
                               .scalar(QStringLiteral("SELECT NNOM FROM [CATALOGO EMPLEADOS] WHERE NTRAB = ?"), {quien})
                               .toString()
                               .section(QLatin1Char('/'), 0, 0)
                               .trimmed();

    QString pdf;
    // Saved with the listing layout check: each of the header's sixteen headings has a width of
    // its own, over the column its field prints in.
    sPrinter::setPreviewHandler([&](sPrinter& p) { pdf = kvtest::guardarReporte(dir, QStringLiteral("vacaciones-751-teclas.pdf"), p); });
    imprimePorTeclas(w->nNavigation1);
    ASSERT_FALSE(pdf.isEmpty()) << boxes->prompts().join(QLatin1Char('|')).toStdString();
    const QString texto = kvtest::pdfText(pdf);
    EXPECT_TRUE(texto.contains(QStringLiteral("Reporte de captura de Vacaciones"))) << texto.left(400).toStdString();
    EXPECT_TRUE(texto.contains(nombre)) << nombre.toStdString() << "\n" << texto.left(800).toStdString();
    EXPECT_EQ(boxes->prompts(), QStringList());
}

INSTANTIATE_TEST_SUITE_P(Engines, Vacaciones751Teclas, ::testing::Values(Engine::Sqlite, Engine::Postgres), kvtest::engineName);

} // namespace vacaciones_751_teclas
