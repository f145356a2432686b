// "Reporte de movimientos" on the demo company, reached from Reportes and worked only by keys:
// every option offered at load against the table the window is built to, the checks that enable
// others, the order box typed, and the listing printed from the bar and read back from its PDF.
// On SQLite and PostgreSQL.
#include "DemoEnMotor.h"
#include "common/PdfText.h"
#include "common/Reportes.h"
#include "common/QtPrinters.h"
#include "common/Teclea.h"
#include "common/TestDb.h"
#include "controls/nCheck.h"
#include "controls/nNavigation.h"
#include "controls/nText.h"
#include "core/Db.h"
#include "core/RutinasAsistencia.h"
#include "core/sPrinter.h"
#include "reports/hours/VentanasHoras.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QSet>
#include <QTest>

namespace movimientos_teclas {
using kvtest::asienta;
using kvtest::Engine;
namespace lm = kv::reports::layoutM;

class MovimientosTeclas : public kvtest::DemoEnMotor {
protected:
    MovimientosTeclas() : DemoEnMotor("movteclas", Demo::Datos(6, 0), QSize(1366, 768 - 40 - 30)) {}
    static void espacio(nCheck* c)
    {
        c->setFocus(Qt::TabFocusReason);
        asienta();
        QTest::keyClick(kvtest::foco(), Qt::Key_Space);
        asienta();
    }
};

TEST_P(MovimientosTeclas, OpcionesAlAbrirYListadoPorTeclas)
{
    auto* w = qobject_cast<kv::reports::REP_ENTSALIDAS*>(abreVentana(QStringLiteral("Reportes"), QStringLiteral("Reporte de movimientos")));
    ASSERT_TRUE(w);

    // Each check with its caption, its state and whether it can be used, as the window opens on a
    // company that never stored an option.
    const struct {
        nCheck* check;
        const char* caption;
        bool marcada, habilitada;
    } opciones[] = {
        {w->detalle, "Detalle", true, true},
        {w->soloErrores, "Sólo errores", false, true},
        {w->SinCheck, "Imprimir renglones sin checada", true, true},
        {w->nCheck1, "Imprimir formato recibo", false, true},
        {w->nCheck2, "Imprimir sólo los que no cumplen las horas del turno", false, true},
        {w->nCheck3, "Usar turno de nómina", false, true},
        {w->nCheck4, "No considerar la primer entrada anticipada", false, false},
        {w->nCheck5, "Imprimir promedio de horas trabajadas", false, true},
        {w->nCheck6, "Imprimir promedio de entrada y salida", false, true},
        {w->decimal, "Formato decimal", true, true},
        {w->horas, "Formato horas", false, true},
        {w->nCheck8, "Omitir empleados que no validan checador", true, true},
        {w->nCheck9, "Restar tiempo de checadas inválidas", false, true},
        {w->nCheck10, "Mostrar empleados con BAJA", false, true},
        {w->nCheck11, "Agregar firmas de Elaboró Revisó Aprobó Autorizó por Centro de costo", false, false},
        {w->nCheck12, "Agregar total de horas extras por trabajador", false, true},
        {w->nCheck13, "Mostrar solo horas extras autorizadas", false, true},
        {w->nCheck14, "No mostrar omisión de salida a comer y/o regreso de comer como Error", false, true},
    };
    for (const auto& o : opciones) {
        ASSERT_TRUE(o.check) << o.caption;
        SCOPED_TRACE(o.caption);
        EXPECT_EQ(o.check->Caption(), QString::fromUtf8(o.caption));
        EXPECT_EQ(o.check->Value(), o.marcada);
        EXPECT_EQ(o.check->isEnabled(), o.habilitada);
        EXPECT_TRUE(o.check->isVisibleTo(w));
    }
    EXPECT_EQ(w->stxt(lm::Reporte)->CurrentText(), QStringLiteral("Reporte de movimientos"));
    EXPECT_EQ(w->stxt(lm::Titulo)->Text().toString(), QStringLiteral("Verificador de movimientos"));
    EXPECT_EQ(w->txtOrden->CurrentText(), QStringLiteral("Numérico"));
    EXPECT_EQ(w->Combo1->CurrentText(), QStringLiteral("Vigentes"));
    EXPECT_TRUE(w->stxt(lm::Desde)->Text().toDate().isValid());
    EXPECT_LE(w->stxt(lm::Desde)->Text().toDate(), w->stxt(lm::Hasta)->Text().toDate());

    // Every check the clerk may use is reached by Tab from the first box.
    QSet<QWidget*> pendientes;
    for (const auto& o : opciones)
        if (o.habilitada) pendientes.insert(o.check);
    w->stxt(lm::Turno)->setFocus(Qt::TabFocusReason);
    asienta();
    for (int i = 0; i < 80 && !pendientes.isEmpty(); ++i) {
        for (const auto& o : opciones)
            if (kvtest::enFoco(o.check)) pendientes.remove(o.check);
        QTest::keyClick(kvtest::foco(), Qt::Key_Tab);
        asienta();
    }
    QStringList sinAlcanzar;
    for (QWidget* p : pendientes) sinAlcanzar << qobject_cast<nCheck*>(p)->Caption();
    EXPECT_TRUE(sinAlcanzar.isEmpty()) << sinAlcanzar.join(QLatin1Char('|')).toStdString();

    // The departmental order opens the signatures; "Sólo errores" names the report, "Detalle"
    // names it back; the shift-hours check opens the early-entry one.
    EXPECT_TRUE(kvtest::teclea(w->txtOrden, QStringLiteral("Departamental")));
    EXPECT_TRUE(w->nCheck11->isEnabled());
    EXPECT_TRUE(kvtest::teclea(w->txtOrden, QStringLiteral("Numérico")));
    EXPECT_FALSE(w->nCheck11->isEnabled());
    espacio(w->soloErrores);
    EXPECT_FALSE(w->detalle->Value());
    EXPECT_EQ(w->stxt(lm::Titulo)->Text().toString(), QStringLiteral("Verificador de movimientos (Sólo errores)"));
    espacio(w->detalle);
    EXPECT_FALSE(w->soloErrores->Value());
    EXPECT_EQ(w->stxt(lm::Titulo)->Text().toString(), QStringLiteral("Verificador de movimientos"));
    espacio(w->nCheck2);
    EXPECT_TRUE(w->nCheck4->isEnabled());
    espacio(w->nCheck2);
    EXPECT_FALSE(w->nCheck4->isEnabled());
    espacio(w->horas);
    EXPECT_FALSE(w->decimal->Value());

    // Employees 1 to 2 of the demo, printed from the bar by its access key.
    EXPECT_TRUE(kvtest::teclea(w->stxt(lm::Empleado), QStringLiteral("1-2")));
    QString pdf;
    sPrinter::setPreviewHandler([&](sPrinter& p) { pdf = kvtest::guardarReporte(dir, QStringLiteral("movimientos-teclas.pdf"), p); });
    imprimePorTeclas(w->nNavigation1);
    ASSERT_FALSE(pdf.isEmpty()) << boxes->prompts().join(QLatin1Char('|')).toStdString();
    const QString texto = kvtest::pdfText(pdf);
    const auto nombre = [](int e) {
        // The name as printed: its parts apart.
        return kv::cnn().scalar(QStringLiteral("SELECT NNOM FROM [CATALOGO EMPLEADOS] WHERE NTRAB = ?"), {e}).toString().trimmed().replace(
            QLatin1Char('/'), QLatin1Char(' '));
    };
    EXPECT_TRUE(texto.contains(QStringLiteral("Verificador de movimientos"))) << texto.left(400).toStdString();
    EXPECT_TRUE(texto.contains(nombre(1))) << nombre(1).toStdString();
    EXPECT_TRUE(texto.contains(nombre(2))) << nombre(2).toStdString();
    EXPECT_FALSE(texto.contains(nombre(3))) << nombre(3).toStdString();
    EXPECT_EQ(boxes->prompts(), QStringList());
    // The hours format chosen is what the next opening offers.
    EXPECT_EQ(RutinasAsistencia::RegisterGet(QStringLiteral("FDECIMAL")), QStringLiteral("1"));
}

INSTANTIATE_TEST_SUITE_P(Engines, MovimientosTeclas, ::testing::Values(Engine::Sqlite, Engine::Postgres), kvtest::engineName);

} // namespace movimientos_teclas
