// Procesos → "Prenómina" on the demo company, worked only by keys: the export switched on by
// Space, a file name of the clerk's own typed and replaced by the default name when the payroll
// type is chosen again, the concepts to send typed into "Concepto", and the run started from the
// bar's key; the exchange file it writes is read back row by row. On SQLite and PostgreSQL.
#include "DemoEnMotor.h"
#include "common/Foto.h"
#include "common/Reportes.h"
#include "common/Teclea.h"
#include "common/TestDb.h"
#include "controls/nCheck.h"
#include "controls/nFrame.h"
#include "controls/nLabel.h"
#include "controls/nNavigation.h"
#include "controls/nTabStrip.h"
#include "controls/nText.h"
#include "core/Db.h"
#include "core/Gzip.h"
#include "core/sPrinter.h"
#include "payroll/prenomina/REP_PRENOMINA.h"

#include <QApplication>
#include <QDate>
#include <QFile>
#include <QMap>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QSet>
#include <QTest>

namespace prenomina_teclas {
using kvtest::asienta;
using kvtest::Engine;

class PrenominaTeclas : public kvtest::DemoEnMotor {
protected:
    PrenominaTeclas() : DemoEnMotor("preteclas", Demo::Datos(12, 1), QSize(1366, 768 - 40 - 30)) {}

    // The exchange file's lines (the record count first), as the payroll product reads them.
    static QStringList lineas(const QString& archivo)
    {
        QFile f(archivo);
        if (!f.open(QIODevice::ReadOnly)) return {};
        QStringList l = QString::fromLatin1(kv::gzip::decompress(f.readAll(), 1 << 24)).split(QStringLiteral("\r\n"));
        if (!l.isEmpty() && l.last().isEmpty()) l.removeLast();
        return l;
    }
    // The run started from the bar's print key; its listing saved from the preview.
    QStringList corre(REP_PRENOMINA* w)
    {
        boxes->clear();
        imprimePorTeclas(w->nNavigation1);
        asienta();
        return lineas(w->ArchivoSalida->Text().toString());
    }
};

TEST_P(PrenominaTeclas, ArchivoDeIntercambioPorTeclas)
{
    // The clocks' punches of the current week collected first, as a clerk starts the day.
    recolecta([](kv::devices::VAR_RECOLECTA* r) {
        ASSERT_TRUE(r) << "the collection failed";
        kvtest::pulsa(r->nButton1);
    });
    main->findChild<QMdiArea*>()->activeSubWindow()->close();
    asienta();
    boxes->clear();

    QString pdf;
    sPrinter::setPreviewHandler([&](sPrinter& p) { pdf = kvtest::guardarReporte(dir, QStringLiteral("prenomina.pdf"), p); });
    auto* w = qobject_cast<REP_PRENOMINA*>(abreVentana(QStringLiteral("Procesos"), QStringLiteral("Prenómina")));
    ASSERT_TRUE(w);
    EXPECT_EQ(w->nTabStrip1->TabSelected(), 1);
    EXPECT_EQ(w->ArchivoSalida->Caption(), QStringLiteral("Archivo de salida"));
    EXPECT_EQ(w->SelConceptos->Caption(), QStringLiteral("Concepto"));

    // "Exportar archivo de prenómina" switched on by Space opens the file's box.
    if (!w->ExportarArchivo->Value()) {
        w->ExportarArchivo->setFocus(Qt::TabFocusReason);
        QTest::keyClick(w->ExportarArchivo, Qt::Key_Space);
        asienta();
    }
    ASSERT_TRUE(w->ExportarArchivo->Value());
    ASSERT_TRUE(w->ArchivoSalida->Enabled());

    // A name of the clerk's own: kept as typed, until the payroll type is chosen again, which
    // puts the default name of the period and today's date in the same folder.
    const QString propio = dir.filePath(QStringLiteral("mio.pre"));
    ASSERT_TRUE(kvtest::teclea(w->ArchivoSalida, propio));
    EXPECT_EQ(w->ArchivoSalida->Text().toString(), propio);
    const QString tipo = w->TipoNomina->CurrentText();
    QStringList tipos;
    for (int i = 1; i <= w->TipoNomina->ListCount(); ++i) tipos << w->TipoNomina->List(i);
    ASSERT_GE(tipos.size(), 2) << tipos.join(QLatin1Char('|')).toStdString();
    // The list opened by F2, the other type reached by the arrows, then the first one again.
    const int i = int(tipos.indexOf(tipo));
    const auto elige = [&](Qt::Key flecha, const QString& esperado) {
        ASSERT_TRUE(kvtest::teclea(w->TipoNomina, QString(), Qt::Key_F2));
        QTest::keyClick(QApplication::focusWidget(), flecha);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        asienta();
        EXPECT_EQ(w->TipoNomina->CurrentText(), esperado);
    };
    elige(i == 0 ? Qt::Key_Down : Qt::Key_Up, tipos.at(i == 0 ? 1 : i - 1));
    elige(i == 0 ? Qt::Key_Up : Qt::Key_Down, tipo);
    const QVariant ipnom = kv::cnn().scalar(QStringLiteral("SELECT IPNOM FROM [CATALOGO PERIODOS] WHERE IPTIPO = ? AND IPFECI <= ? AND IPFECF >= ?"),
                                            {w->TipoNomina->ItemData(w->TipoNomina->ListIndex()), w->FechaFinal->Text().toDate().startOfDay(), w->FechaFinal->Text().toDate().startOfDay()});
    ASSERT_TRUE(ipnom.isValid());
    const QString porOmision = dir.filePath(QStringLiteral("Prenomina - %1 %2.PRE").arg(ipnom.toString().trimmed(), QDate::currentDate().toString(QStringLiteral("yyyyMMdd"))));
    EXPECT_EQ(w->ArchivoSalida->Text().toString(), porOmision);
    kvtest::foto(QStringLiteral("prenomina-teclas"), w);

    // Every concept.
    const QStringList todas = corre(w);
    ASSERT_FALSE(todas.isEmpty()) << boxes->prompts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(boxes->prompts().contains(QStringLiteral("La exportación ha finalizado."))) << boxes->prompts().join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(pdf.isEmpty()) << "the listing went to its preview";
    // The record count, 80 wide, then the rows of each employee: ordered by concept, one row per
    // concept and date (without comments no date is sent, so one row per concept).
    EXPECT_EQ(todas[0].size(), 80);
    EXPECT_EQ(todas[0].trimmed().toInt(), todas.size() - 1);
    QMap<QString, QList<int>> porEmpleado;
    QSet<int> conceptos;
    for (qsizetype i = 1; i < todas.size(); ++i) {
        const QStringList c = todas[i].split(QLatin1Char('|'));
        ASSERT_GE(c.size(), 9) << todas[i].toStdString();
        EXPECT_TRUE(c[3].isEmpty()) << "no date without comments: " << todas[i].toStdString();
        porEmpleado[c[0]] << c[1].toInt();
        conceptos << c[1].toInt();
    }
    for (auto it = porEmpleado.cbegin(); it != porEmpleado.cend(); ++it) {
        QList<int> orden = it.value();
        std::sort(orden.begin(), orden.end());
        EXPECT_EQ(it.value(), orden) << "employee " << it.key().toStdString();
        EXPECT_EQ(QSet<int>(orden.begin(), orden.end()).size(), orden.size()) << "employee " << it.key().toStdString();
    }
    ASSERT_GE(conceptos.size(), 2) << todas.join(QLatin1Char('\n')).toStdString();

    // Only the lowest and the highest concept sent: typed into "Concepto" as a list and left by
    // Tab; the rows are those of the first run for those concepts, nothing more and nothing less.
    const int menor = *std::min_element(conceptos.cbegin(), conceptos.cend());
    const int mayor = *std::max_element(conceptos.cbegin(), conceptos.cend());
    ASSERT_TRUE(kvtest::teclea(w->SelConceptos, QStringLiteral("%1,%2").arg(menor).arg(mayor)));
    const QStringList filtradas = corre(w);
    ASSERT_FALSE(filtradas.isEmpty());
    QStringList esperadas;
    for (qsizetype i = 1; i < todas.size(); ++i) {
        const int c = todas[i].section(QLatin1Char('|'), 1, 1).toInt();
        if (c == menor || c == mayor) esperadas << todas[i];
    }
    EXPECT_EQ(filtradas.mid(1), esperadas);
    EXPECT_EQ(filtradas[0].trimmed().toInt(), esperadas.size());
    w->parentWidget()->close();
    asienta();

    // Opened again: what the run keeps (the export, its file, the type) and what it does not
    // (the concepts typed).
    w = qobject_cast<REP_PRENOMINA*>(abreVentana(QStringLiteral("Procesos"), QStringLiteral("Prenómina")));
    ASSERT_TRUE(w);
    EXPECT_TRUE(w->ExportarArchivo->Value());
    EXPECT_EQ(w->ArchivoSalida->Text().toString(), porOmision);
    EXPECT_EQ(w->TipoNomina->CurrentText(), tipo);
    EXPECT_TRUE(w->SelConceptos->Text().toString().isEmpty()) << w->SelConceptos->Text().toString().toStdString();
    EXPECT_TRUE(w->MandarImpresion->Value());
    w->parentWidget()->close();
    asienta();
}

// The biweekly period's calculation end typed by keys: "Modificar periodo de cálculo." ticked by
// Space opens both dates, the end typed and left by Tab is stored as the period's calculation
// end at once, the notes say that the end was moved, and the boxes close again.
TEST_P(PrenominaTeclas, FinDeCalculoTecleado)
{
    auto* w = qobject_cast<REP_PRENOMINA*>(abreVentana(QStringLiteral("Procesos"), QStringLiteral("Prenómina")));
    ASSERT_TRUE(w);
    QStringList tipos;
    for (int i = 1; i <= w->TipoNomina->ListCount(); ++i) tipos << w->TipoNomina->List(i);
    const int quincenal = int(tipos.indexOf(QStringLiteral("Quincenal")));
    ASSERT_GE(quincenal, 0) << tipos.join(QLatin1Char('|')).toStdString();
    const int actual = int(tipos.indexOf(w->TipoNomina->CurrentText()));
    ASSERT_TRUE(kvtest::teclea(w->TipoNomina, QString(), Qt::Key_F2));
    for (int i = actual; i != quincenal; i += quincenal > actual ? 1 : -1)
        QTest::keyClick(QApplication::focusWidget(), quincenal > actual ? Qt::Key_Down : Qt::Key_Up);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    asienta();
    ASSERT_EQ(w->TipoNomina->CurrentText(), QStringLiteral("Quincenal"));
    const QDate ini = w->FechaInicial->Text().toDate(), fin = w->FechaFinal->Text().toDate();
    ASSERT_TRUE(ini.isValid() && fin.isValid());
    EXPECT_FALSE(w->Frame4->isVisibleTo(w)) << "no notes while the period is its own";
    ASSERT_TRUE(w->ModificarPeriodo->isVisibleTo(w));
    EXPECT_EQ(w->ModificarPeriodo->Caption(), QStringLiteral("Modificar periodo de cálculo."));
    EXPECT_FALSE(w->FechaFinal->Enabled());

    w->ModificarPeriodo->setFocus(Qt::TabFocusReason);
    QTest::keyClick(w->ModificarPeriodo, Qt::Key_Space);
    asienta();
    ASSERT_TRUE(w->FechaInicial->Enabled() && w->FechaFinal->Enabled());
    const QDate nuevoFin = fin.addDays(-2);
    // Back from the box to the end date, as the clerk goes.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    asienta();
    ASSERT_TRUE(kvtest::enFoco(w->FechaFinal));
    kvtest::tecleaAqui(nuevoFin.toString(QStringLiteral("ddMMyyyy")));
    EXPECT_EQ(w->FechaFinal->Text().toDate(), nuevoFin);
    {
        nRecordset rs = kv::cnn().open(QStringLiteral("SELECT IPFECIPRE, IPFECFPRE FROM [CATALOGO PERIODOS] WHERE IPTIPO = 2 AND IPFECI = ?"), {ini.startOfDay()});
        ASSERT_FALSE(rs.eof());
        EXPECT_EQ(rs.toDate(QStringLiteral("IPFECIPRE")), ini);
        EXPECT_EQ(rs.toDate(QStringLiteral("IPFECFPRE")), nuevoFin);
    }
    EXPECT_TRUE(w->Frame4->isVisibleTo(w));
    const QString notas = w->lblInicio->Caption();
    EXPECT_TRUE(notas.startsWith(QStringLiteral("- La fecha final del periodo ha sido modificada del "))) << notas.toStdString();
    EXPECT_TRUE(notas.contains(QStringLiteral("no se considerarán las faltas entre estas fechas"))) << notas.toStdString();
    EXPECT_FALSE(notas.contains(QStringLiteral("fecha inicial"))) << notas.toStdString();
    EXPECT_FALSE(w->FechaInicial->Enabled() || w->FechaFinal->Enabled()) << "left, the dates close again";
    kvtest::foto(QStringLiteral("prenomina-fin-de-calculo"), w);
    EXPECT_EQ(boxes->prompts(), QStringList());
    w->parentWidget()->close();
    asienta();
}

INSTANTIATE_TEST_SUITE_P(Engines, PrenominaTeclas, ::testing::Values(Engine::Sqlite, Engine::Postgres), kvtest::engineName);

} // namespace prenomina_teclas
