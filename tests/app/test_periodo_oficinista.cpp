// A clerk's pay period on the demo company, only through menus, buttons, keys and clicks: the
// payroll synchronisation, the clock's collection, the punch editor, a permit, overtime, a
// vacation, the pre-payroll with its exchange file, and a listing saved as PDF. Every message box
// on the way is one the step expects. With KV_PRIMEROS_PASOS naming a folder, a picture of each
// step is written there (the README's "Primeros pasos").
#include "app/Arranque.h"
#include "app/Demo.h"
#include "app/Empresas.h"
#include "DemoEnMotor.h"
#include "app/MDIMain.h"
#include "common/PdfText.h"
#include "common/Reportes.h"
#include "common/QtPrinters.h"
#include "common/TestDb.h"
#include "controls/nBarra.h"
#include "controls/nButton.h"
#include "controls/nGrid.h"
#include "controls/nLabel.h"
#include "controls/nText.h"
#include "core/Db.h"
#include "core/Globales.h"
#include "core/ModoInicio.h"
#include "core/Gzip.h"
#include "core/mEngine.h"
#include "core/sPrinter.h"
#include "core/tConfigEmpresa.h"
#include "core/tUsuarios.h"
#include "attendance/PRO_CHKMANUAL.h"
#include "attendance/PRO_CAPPER.h"
#include "attendance/PRO_CAPVACA.h"
#include "attendance/PRO_HEXTRASXEMPLEADO.h"
#include "attendance/PRO_HORASEXTRASAUT.h"
#include "controls/nCheck.h"
#include "controls/nNavigation.h"
#include "core/Registro.h"
#include "core/clsIni.h"
#include "devices/SimClock.h"
#include "engine/DiasFestivos.h"
#include "devices/VAR_RECOLECTA.h"
#include "payroll/prenomina/REP_PRENOMINA.h"
#include "payroll/sync/UT_IMPNOMI.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTemporaryDir>
#include <QPointer>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QtTest/QTest>

namespace periodo_oficinista {
using kvtest::Engine;
using kvtest::asienta;
using kvtest::enModal;
using kvtest::pulsa;

// Types the text key by key over what the box holds (accents included, which the test
// library's key table lacks; digits as keys, which a date box reads), then leaves it with Tab.
void teclea(QLineEdit* e, const QString& texto)
{
    e->clear();
    for (const QChar c : texto) {
        if (c.isDigit()) {
            QTest::keyClick(e, char(c.unicode()));
            continue;
        }
        QKeyEvent pulsada(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QKeyEvent soltada(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(e, &pulsada);
        QApplication::sendEvent(e, &soltada);
    }
    QTest::keyClick(e, Qt::Key_Tab);
}

void escribe(nText* t, const QString& texto)
{
    t->editBox()->setFocus();
    teclea(t->editBox(), texto);
}

// A box whose text shows only while it has the focus: clicked into first, left of its picker.
void escribeConClic(nText* t, const QString& texto)
{
    QTest::mouseClick(t, Qt::LeftButton, {}, QPoint(t->width() / 2, t->height() / 2));
    QCoreApplication::processEvents();
    teclea(t->editBox(), texto);
}

// A key on a grid, as typed on it (the grid must hold the focus).
void teclaRejilla(nGrid* g, Qt::Key k)
{
    QTest::keyClick(g->surface(), k);
    asienta();
}

// The grid to its row r with the keyboard: Home, then Down.
void aRenglon(nGrid* g, long r)
{
    g->setFocus(Qt::OtherFocusReason);
    asienta();
    ASSERT_EQ(QApplication::focusWidget(), g->surface());
    teclaRejilla(g, Qt::Key_Home);
    for (long i = 1; i < r; ++i) teclaRejilla(g, Qt::Key_Down);
    ASSERT_EQ(g->Row(), r);
}

// Types into the grid's cell editor that holds the focus, then Enter to the next cell.
void enCelda(const QString& texto)
{
    auto* e = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_TRUE(e) << "no cell editor has the focus";
    e->clear();
    QTest::keyClicks(e, texto);
    QTest::keyClick(e, Qt::Key_Return);
    asienta();
}

// The record bar's button (5 first, 6 previous, 7 next, 8 last).
void barra(nBarra* b, int boton)
{
    QTest::mouseClick(b, Qt::LeftButton, {}, b->buttonRect(boton).center());
    asienta();
}

// The listing bar's button with that code (NavPrint, navback...).
void navega(nNavigation* n, int codigo)
{
    for (int i = 1; i <= n->buttonCount(); ++i)
        if (n->buttonCode(i) == codigo) {
            const QPoint p = n->buttonRect(i).center();
            QTest::mousePress(n, Qt::LeftButton, {}, p);
            QTest::mouseRelease(n, Qt::LeftButton, {}, p);
            asienta();
            return;
        }
    ADD_FAILURE() << "no button " << codigo;
}

class PeriodoOficinista : public kvtest::DemoEnMotor {
protected:
    // Forty employees and the month before this one: the demo's year, shorter.
    PeriodoOficinista() : DemoEnMotor("oficinista", Demo::Datos(40, 1), QSize(1280, 960)) {}

    template <typename T>
    T* ventana()
    {
        QMdiSubWindow* s = main->findChild<QMdiArea*>()->activeSubWindow();
        return s ? qobject_cast<T*>(s->widget()) : nullptr;
    }
    // The step's message boxes, in order; any other fails the step.
    void mensajes(const QStringList& esperados)
    {
        EXPECT_EQ(boxes->prompts(), esperados) << boxes->prompts().join(QStringLiteral("\n---\n")).left(3000).toStdString();
        boxes->clear();
    }
    void foto(const QString& nombre, QWidget* w = nullptr)
    {
        const QString carpeta = qEnvironmentVariable("KV_PRIMEROS_PASOS");
        if (carpeta.isEmpty() || GetParam() != Engine::Sqlite) return;
        QDir().mkpath(carpeta);
        asienta();
        (w ? w : static_cast<QWidget*>(main.get()))->grab().save(QDir(carpeta).filePath(nombre + QStringLiteral(".png")));
    }
    long valor(const QString& sql, const QVariantList& p = {}) { return long(kv::cnn().scalar(sql, p).toLongLong()); }
};

TEST_P(PeriodoOficinista, UnPeriodoDePrincipioAFin)
{
    const QList<Demo::Alta> altas = Demo::Altas(datos);
    const long nueva = altas[0].empleado;

    // 1. Utilerías → Sincronizar datos con nómina: the box already names the payroll source's
    // file (it lies in the data folder, which a file dialog does not show); "Generar".
    enModal([&](QWidget* w) {
        auto* s = qobject_cast<UT_IMPNOMI*>(w);
        ASSERT_TRUE(s);
        EXPECT_EQ(s->nText1[0]->Text().toString(), Demo::ArchivoNomina());
        pulsa(s->nButton1[0]);
        // One employee updated (the termination), two inserted (the new hires).
        EXPECT_EQ(s->nGrid1->TextMatrix(1, 1).toString(), QStringLiteral("[CATALOGO EMPLEADOS]"));
        EXPECT_EQ(s->nGrid1->TextMatrix(1, 2).toString(), QStringLiteral("1"));
        EXPECT_EQ(s->nGrid1->TextMatrix(1, 3).toString(), QStringLiteral("2"));
        foto(QStringLiteral("01-sincronizar"), s);
        pulsa(s->nButton1[1]);
    });
    menu(QStringLiteral("Utilerías"), QStringLiteral("Sincronizar datos con nómina"));
    mensajes({QStringLiteral("Importación finalizada.")});
    for (const Demo::Alta& a : altas)
        EXPECT_EQ(kv::cnn().scalar(QStringLiteral("SELECT NNOM FROM [CATALOGO EMPLEADOS] WHERE NTRAB = ?"), {a.empleado}).toString(), a.nnom);
    EXPECT_EQ(valor(QStringLiteral("SELECT NVIGENTE FROM [CATALOGO EMPLEADOS] WHERE NTRAB = ?"), {Demo::kEmpleadoBaja}), 0);
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM [CATALOGO EMPLEADOS] WHERE NVIGENTE <> 0")), datos.empleados + 1);

    // 2. Relojes → Relojes checadores → "Recolectar registros nuevos" → "Iniciar".
    const qsizetype enReloj = kv::devices::SimClockNet::find(QStringLiteral("192.168.1.201"))->log.size();
    recolecta([&](kv::devices::VAR_RECOLECTA* r) {
        ASSERT_TRUE(r) << "the collection window closed itself: the collection failed";
        // Every punch waiting on the clock, of every employee but the terminated one.
        EXPECT_EQ(r->lblRegistros->Caption(), QString::number(enReloj));
        EXPECT_EQ(r->lblEmpleados->Caption(), QString::number(datos.empleados - 1 + 2));
        foto(QStringLiteral("02-recolectar"), r);
        pulsa(r->nButton1);
    });
    mensajes({QStringLiteral("El proceso finalizó satisfactoriamente.")});
    const QList<QPair<int, QDateTime>> checadasAltas = Demo::ChecadasAltas(datos);
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM [REGISTRO MOVIMIENTOS] WHERE REG_EMPCVE = ? AND REG_ENTRADA1 <> 0"), {qlonglong(nueva)}),
              checadasAltas.size() / 8);

    // The current week as the demo sets it, worked out here: weekly periods from 1 January, the
    // week of the last day; and the new hires' punch days within it.
    const QDate ultimo = datos.inicio.addDays(datos.dias - 1);
    const int semana = std::min(52, (ultimo.dayOfYear() - 1) / 7 + 1);
    const QDate ini = QDate(ultimo.year(), 1, 1).addDays(7 * (semana - 1));
    const QDate fin = semana == 52 ? QDate(ultimo.year(), 12, 31) : ini.addDays(6);
    QList<QDate> diasAlta; // the first new hire's days, in order
    for (const auto& [emp, t] : checadasAltas)
        if (emp == nueva && !diasAlta.contains(t.date())) diasAlta << t.date();
    const auto enSemana = [&](const QDate& d) { return d >= ini && d <= fin; };
    const QList<DiasFestivos::Festivo> festivos = DiasFestivos::festivosOficiales(ini.year());
    const auto esFestivo = [&](const QDate& f) {
        return std::any_of(festivos.begin(), festivos.end(), [&](const DiasFestivos::Festivo& x) { return x.fecha == f; });
    };
    // The permit's day: today, or the week's next day that is no holiday (a holiday is paid).
    QDate diaPermiso = ultimo;
    while (esFestivo(diaPermiso) && diaPermiso < fin) diaPermiso = diaPermiso.addDays(1);

    // 3. Procesos → Verificador de movimientos, the record bar's last and previous: the first new
    // hire's week. Her second day she came at 08:25 to the 08:00 shift: 25 minutes late.
    menu(QStringLiteral("Procesos"), QStringLiteral("Verificador de movimientos"));
    auto* verificador = ventana<PRO_CHKMANUAL>();
    ASSERT_TRUE(verificador);
    barra(verificador->nBarra1, 8);
    barra(verificador->nBarra1, 6);
    EXPECT_EQ(verificador->ntxtEmpCve->Text().toLongLong(), nueva);
    EXPECT_EQ(verificador->slblNombre->Caption(), QStringLiteral("VILLASEÑOR ARRIAGA LUCÍA"));
    EXPECT_EQ(verificador->nlblSemana->Caption(), QStringLiteral("SEMANA %1 DE %2").arg(semana).arg(ultimo.year()));
    if (diasAlta.size() >= 2 && enSemana(diasAlta[1])) {
        EXPECT_EQ(verificador->lblRetardos->Caption(), QStringLiteral("25"));
    }
    foto(QStringLiteral("03-verificador"));
    mensajes({});

    // There the clerk corrects the first new hire's third day: she left at 18:00, not at 18:30.
    // Enter on the day opens its frame; the last exit is typed, Tab leaves the frame and the
    // bar's "Grabar" keeps it. The day is evaluated again: she came at 07:50 to the 08:00-17:00
    // shift, so 10 minutes before it and 60 after it, 70 minutes of overtime (1.17 hours) where
    // there were 100 (1.67).
    const QDate diaExtra = diasAlta.value(2);
    const bool conExtra = enSemana(diaExtra) && !esFestivo(diaExtra); // the scene's overtime is on a working day
    if (conExtra) {
        QApplication::setActiveWindow(main.get());
        nGrid* g = verificador->nGrid1;
        const long fila = long(ini.daysTo(diaExtra)) + 1;
        EXPECT_EQ(g->TextMatrix(fila, EditorChecadas::cSal2).toString(), QStringLiteral("1830"));
        EXPECT_DOUBLE_EQ(g->TextMatrix(fila, EditorChecadas::cExtras).toDouble(), 1.67);
        aRenglon(g, fila);
        teclaRejilla(g, Qt::Key_Return);
        ASSERT_TRUE(g->isRowEdit());
        nText* salida = verificador->nText1[6];
        for (int i = 0; i < 10 && g->isRowEdit() && !salida->isAncestorOf(QApplication::focusWidget()); ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        ASSERT_TRUE(salida->isAncestorOf(QApplication::focusWidget()));
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("1800"));
        for (int i = 0; i < 30 && g->isRowEdit(); ++i) QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        asienta();
        ASSERT_FALSE(g->isRowEdit());
        barra(verificador->nBarra1, 10);
        EXPECT_EQ(g->TextMatrix(fila, EditorChecadas::cSal2).toString(), QStringLiteral("1800"));
        EXPECT_DOUBLE_EQ(g->TextMatrix(fila, EditorChecadas::cExtras).toDouble(), 1.17);
        EXPECT_FALSE(verificador->nBarra1->Modificado());
        mensajes({});
    }
    verificador->parentWidget()->close();
    asienta();

    // Procesos → Captura de permisos, the record bar to the first new hire; Enter on the first row
    // of "PERMISOS CON GOCE" opens its editor: today's date, Enter, one day, Enter; an empty date
    // on the next row ends the capture and keeps it. Today she has no punches: a paid permit
    // instead of an absence (the next day when today is a holiday).
    menu(QStringLiteral("Procesos"), QStringLiteral("Captura de permisos"));
    auto* permisos = ventana<PRO_CAPPER>();
    ASSERT_TRUE(permisos);
    barra(permisos->nBarra1, 8);
    barra(permisos->nBarra1, 6);
    EXPECT_EQ(permisos->ntxtEmpCve->Text().toLongLong(), nueva);
    QApplication::setActiveWindow(main.get());
    aRenglon(permisos->nGrid3, 1);
    teclaRejilla(permisos->nGrid3, Qt::Key_Return);
    ASSERT_TRUE(permisos->nGrid3->isRowEdit());
    enCelda(diaPermiso.toString(QStringLiteral("ddMMyyyy")));
    enCelda(QStringLiteral("1"));
    EXPECT_EQ(permisos->nGrid3->FormatText(1, PRO_CAPPER::ColFin), diaPermiso.toString(QStringLiteral("dd/MM/yyyy")));
    enCelda(QString());
    EXPECT_FALSE(permisos->nBarra1->Modificado());
    foto(QStringLiteral("04-permiso"));
    mensajes({});
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM [REGISTRO PERMISOS] WHERE REG_EMPCVE = ? AND REG_DIAS = 1"), {qlonglong(nueva)}), 1);
    permisos->parentWidget()->close();
    asienta();

    // 4. Procesos → Autorización de horas extras, the date of that third day: the day's list offers
    // her 70 minutes; the arrows to her row, Space authorises them (1.17 hours, as shown) and the
    // bar's "Grabar" keeps them.
    if (conExtra) {
        menu(QStringLiteral("Procesos"), QStringLiteral("Autorización de horas extras"));
        auto* he = ventana<PRO_HORASEXTRASAUT>();
        ASSERT_TRUE(he);
        escribeConClic(he->ntxtFecha, diaExtra.toString(QStringLiteral("ddMMyyyy")));
        asienta();
        nGrid* g = he->nGrid1;
        long fila = 0;
        for (long i = 1; i < g->Rows() && fila == 0; ++i)
            if (g->TextMatrix(i, PRO_HORASEXTRASAUT::ColEmpleado).toLongLong() == nueva) fila = i;
        ASSERT_GT(fila, 0) << "the new hire is not in the day's list";
        EXPECT_NEAR(g->TextMatrix(fila, PRO_HORASEXTRASAUT::ColHExtras).toDouble(), 70 / 60.0, 0.01);
        EXPECT_FALSE(g->TextMatrix(fila, PRO_HORASEXTRASAUT::ColAut).toBool());
        QApplication::setActiveWindow(main.get());
        aRenglon(g, fila);
        teclaRejilla(g, Qt::Key_Space);
        barra(he->nBarra1, 10);
        EXPECT_TRUE(g->TextMatrix(fila, PRO_HORASEXTRASAUT::ColAut).toBool());
        EXPECT_DOUBLE_EQ(g->TextMatrix(fila, PRO_HORASEXTRASAUT::ColHoras).toDouble(), 1.17);
        foto(QStringLiteral("05-horas-extras"));
        mensajes({});
        he->parentWidget()->close();
        asienta();

        // Procesos → Autorización de horas extras por empleado, the record bar to her: the
        // supervisor pays one hour of that day. Enter on the day opens its editor on the hours,
        // "1" is typed, Tab leaves the editor, the bar's "Grabar" keeps it.
        menu(QStringLiteral("Procesos"), QStringLiteral("Autorización de horas extras por empleado"));
        auto* hx = ventana<PRO_HEXTRASXEMPLEADO>();
        ASSERT_TRUE(hx);
        barra(hx->nBarra1, 8);
        barra(hx->nBarra1, 6);
        EXPECT_EQ(hx->ntxtEmpCve->Text().toLongLong(), nueva);
        g = hx->nGrid1;
        fila = 0;
        for (long i = 1; i <= g->Rows() && fila == 0; ++i)
            if (g->TextMatrix(i, PRO_HEXTRASXEMPLEADO::ColDia).toDate() == diaExtra) fila = i;
        ASSERT_GT(fila, 0) << "her day is not in the list";
        EXPECT_DOUBLE_EQ(g->TextMatrix(fila, PRO_HEXTRASXEMPLEADO::ColHoras).toDouble(), 1.17);
        QApplication::setActiveWindow(main.get());
        aRenglon(g, fila);
        teclaRejilla(g, Qt::Key_Return);
        ASSERT_TRUE(g->isRowEdit());
        auto* horas = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        ASSERT_TRUE(horas);
        teclea(horas, QStringLiteral("1"));
        for (int i = 0; i < 10 && g->isRowEdit(); ++i) QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        asienta();
        ASSERT_FALSE(g->isRowEdit());
        EXPECT_TRUE(hx->nBarra1->Modificado());
        barra(hx->nBarra1, 10);
        EXPECT_FALSE(hx->nBarra1->Modificado());
        EXPECT_DOUBLE_EQ(g->TextMatrix(fila, PRO_HEXTRASXEMPLEADO::ColHoras).toDouble(), 1);
        foto(QStringLiteral("05-horas-extras-empleado"));
        mensajes({});
        hx->parentWidget()->close();
        asienta();
    }

    // 6. Procesos → Captura de vacaciones, the record bar to the employee three years in: the
    // entitlement of the third year of service is sixteen days (twelve the first year, two more
    // each year up to the fifth).
    menu(QStringLiteral("Procesos"), QStringLiteral("Captura de vacaciones"));
    auto* vac = ventana<PRO_CAPVACA>();
    ASSERT_TRUE(vac);
    barra(vac->nBarra1, 5);
    for (int i = 1; i < kvbench::kEmpleadoTresAnios; ++i) barra(vac->nBarra1, 7);
    EXPECT_EQ(vac->ntxtEmpCve->Text().toLongLong(), kvbench::kEmpleadoTresAnios);
    EXPECT_EQ(vac->lblDiasVacaciones->Caption(), QStringLiteral("Le corresponden 16 días de vacaciones."));
    // The clerk gives him two working days of the week off: Enter on the empty last row opens its
    // editor on "Fecha inicio"; the first day, Tab to "Fecha fin", the last day, Tab through the
    // rest of the row, and the bar's "Grabar". His shift works on Saturday: his rest day is
    // Sunday; the official holidays are no working days either.
    QList<QDate> libres; // the week's working days, in order
    for (QDate f = ini; f <= fin; f = f.addDays(1))
        if (!kvbench::descansa(datos, kvbench::kEmpleadoTresAnios, f) && !esFestivo(f)) libres << f;
    // Two working days in a row: the capture counts the calendar days of the span, so a rest day
    // or a holiday between them would be a third vacation day.
    qsizetype par = 0;
    while (par + 1 < libres.size() && libres[par].daysTo(libres[par + 1]) != 1) ++par;
    const bool conVacacion = par + 1 < libres.size();
    const int vDias = 2;
    if (conVacacion) {
        const QDate vIni = libres[par], vFin = libres[par + 1];
        QApplication::setActiveWindow(main.get());
        nGrid* g = vac->nGrid2;
        aRenglon(g, g->Rows());
        teclaRejilla(g, Qt::Key_Return);
        ASSERT_TRUE(g->isRowEdit());
        ASSERT_TRUE(vac->nText2[1]->isAncestorOf(QApplication::focusWidget()));
        QTest::keyClicks(QApplication::focusWidget(), vIni.toString(QStringLiteral("ddMMyyyy")));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        asienta();
        ASSERT_TRUE(vac->nText2[2]->isAncestorOf(QApplication::focusWidget())) << boxes->prompts().join(QLatin1Char('|')).toStdString();
        QLineEdit* e = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        ASSERT_TRUE(e);
        e->selectAll();
        QTest::keyClicks(e, vFin.toString(QStringLiteral("ddMMyyyy")));
        for (int i = 0; i < 20 && g->isRowEdit(); ++i) QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        asienta();
        ASSERT_FALSE(g->isRowEdit()) << boxes->prompts().join(QLatin1Char('|')).toStdString();
        barra(vac->nBarra1, 10);
        mensajes({});
        EXPECT_EQ(g->TextMatrix(1, PRO_CAPVACA::ColDias).toDouble(), vDias);
        EXPECT_EQ(kv::cnn().scalar(QStringLiteral("SELECT VAC_DIAS FROM [REGISTRO DE VACACIONES] WHERE VAC_EMPCVE = ?"),
                                   {qlonglong(kvbench::kEmpleadoTresAnios)}).toDouble(), vDias);
    }
    foto(QStringLiteral("06-vacaciones"));
    mensajes({});
    vac->parentWidget()->close();
    asienta();

    // 7. Procesos → Prenómina: the current week, "Exportar archivo de prenómina", the file's name,
    // "Imprimir"; the listing is saved from its preview as PDF.
    QString pdf;
    sPrinter::setPreviewHandler([&](sPrinter& p) { pdf = kvtest::guardarReporte(dir, QStringLiteral("oficinista-prenomina.pdf"), p); });
    menu(QStringLiteral("Procesos"), QStringLiteral("Prenómina"));
    auto* pre = ventana<REP_PRENOMINA>();
    ASSERT_TRUE(pre);
    EXPECT_EQ(pre->nlblSemana->Caption(), QStringLiteral("SEMANA %1 DE %2").arg(semana).arg(ultimo.year()));
    pulsa(pre->ExportarArchivo);
    escribe(pre->ArchivoSalida, dir.filePath(QStringLiteral("semana.pre")));
    foto(QStringLiteral("07-prenomina"));
    navega(pre->nNavigation1, NavPrint);
    // The demo's week gathers warnings: their list follows the listing, and the clerk is told so.
    mensajes({QStringLiteral("Se detectaron errores. La lista se encuentra en la última hoja."), QStringLiteral("La exportación ha finalizado.")});

    // The exchange file: the record count, then employee|concept|units|date|amount|cost centre|
    // department|position|hours. Worked out by hand from the demo's data: the second new hire
    // punched on time on her days in the week (concept 1, a day and eight hours each); she came
    // from payroll with no rest day, so every other day of the week from her hire on is an
    // absence (concept 2), the days still to come included. The first new hire's late day is paid
    // in part and brings a lateness line (concept 4). The terminated employee has no line.
    QFile f(pre->ArchivoSalida->Text().toString());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << f.fileName().toStdString();
    QStringList lineas = QString::fromLatin1(kv::gzip::decompress(f.readAll(), 1 << 24)).split(QStringLiteral("\r\n"));
    if (!lineas.isEmpty() && lineas.last().isEmpty()) lineas.removeLast();
    ASSERT_FALSE(lineas.isEmpty());
    EXPECT_EQ(lineas[0].trimmed().toInt(), lineas.size() - 1);
    EXPECT_EQ(lineas[0].size(), 80);
    const auto de = [&](long emp) {
        QMap<int, QStringList> m;
        for (const QString& l : lineas)
            if (l.startsWith(QString::number(emp) + QLatin1Char('|'))) m.insert(l.section(QLatin1Char('|'), 1, 1).toInt(), l.split(QLatin1Char('|')));
        return m;
    };
    const long segunda = altas[1].empleado;
    const QDate desde = std::max(ini, kvbench::primerDiaReloj(datos));
    const int trabajados = int(std::count_if(diasAlta.begin(), diasAlta.end(), enSemana));
    // A holiday she did not work is paid as a day (no hours), not sent as an absence.
    int festivosPagados = 0;
    for (QDate f = desde; f <= fin; f = f.addDays(1))
        if (esFestivo(f) && !diasAlta.contains(f)) ++festivosPagados;
    const int faltas = int(desde.daysTo(fin)) + 1 - trabajados - festivosPagados;
    const QMap<int, QStringList> suyas = de(segunda), primera = de(nueva);
    if (trabajados + festivosPagados > 0) {
        ASSERT_TRUE(suyas.contains(1));
        EXPECT_EQ(suyas[1].mid(2, 7), (QStringList{QString::number(trabajados + festivosPagados), QString(), QStringLiteral("0"), QStringLiteral("1"),
                                                   QStringLiteral("1"), QStringLiteral("1"), QString::number(8 * trabajados)}));
    }
    ASSERT_TRUE(suyas.contains(2));
    EXPECT_EQ(suyas[2][2], QString::number(faltas));
    // The first new hire's permit day is no longer an absence: it is paid as a day of the paid
    // permit's concept.
    EXPECT_EQ(primera.value(2).value(2), faltas > 1 ? QString::number(faltas - 1) : QString());
    ASSERT_TRUE(primera.contains(Demo::kPermisoConGoce));
    EXPECT_EQ(primera[Demo::kPermisoConGoce].mid(2, 7), (QStringList{QStringLiteral("1"), QString(), QStringLiteral("0"), QStringLiteral("1"),
                                                                      QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("0")}));
    // A holiday is paid whole, late or not.
    if (diasAlta.size() >= 2 && enSemana(diasAlta[1]) && !esFestivo(diasAlta[1])) {
        EXPECT_LT(primera.value(1).value(2).toDouble(), trabajados + festivosPagados);
        EXPECT_GT(primera.value(1).value(2).toDouble(), trabajados + festivosPagados - 1);
        // Lateness is sent as a fraction of the shift's day: 25 minutes of its eight hours.
        ASSERT_TRUE(primera.contains(4));
        EXPECT_NEAR(primera[4][2].toDouble(), 25 / 60.0 / 8, 1e-12);
    }
    // Her overtime: 70 minutes worked over the shift, one hour authorised; the lesser is paid.
    if (conExtra) {
        ASSERT_TRUE(primera.contains(3));
        EXPECT_EQ(primera[3][2], QStringLiteral("1"));
    }
    // The terminated employee worked up to his termination day and not after. Whether that day
    // falls in this week depends on today's weekday: the days he worked in it are paid (a holiday
    // before it too), and nothing after it is paid or sent as an absence.
    const QDate fechaBaja = Demo::FechaBaja(datos);
    const QMap<int, QStringList> baja = de(Demo::kEmpleadoBaja);
    if (fechaBaja < ini) {
        EXPECT_TRUE(baja.isEmpty());
    } else {
        const long trabajo = valor(QStringLiteral("SELECT COUNT(*) FROM [REGISTRO MOVIMIENTOS] WHERE REG_EMPCVE = ? AND REG_ENTRADA1 <> 0 "
                                                  "AND REG_FCH >= ? AND REG_FCH <= ?"),
                                   {Demo::kEmpleadoBaja, ini, fin});
        EXPECT_FALSE(baja.contains(2));
        EXPECT_GT(baja.value(1).value(2).toDouble(), trabajo - 1);
        EXPECT_LE(baja.value(1).value(2).toDouble(), ini.daysTo(fechaBaja) + 1);
    }
    // The vacationer: each working day of his vacation in the week is paid as one unit of
    // concept 5. The demo does not set the pre-payroll to pay the vacation premium, so no
    // concept 6.
    if (conVacacion) {
        const QMap<int, QStringList> vacacionista = de(kvbench::kEmpleadoTresAnios);
        ASSERT_TRUE(vacacionista.contains(5));
        EXPECT_EQ(vacacionista[5][2], QString::number(vDias));
        EXPECT_FALSE(vacacionista.contains(6));
    }

    // 8. The listing, read back from its PDF.
    ASSERT_FALSE(pdf.isEmpty());
    const QString texto = kvtest::pdfText(pdf);
    EXPECT_TRUE(texto.contains(QStringLiteral("Prenómina del período, SEMANA %1 DE %2").arg(semana).arg(ultimo.year())));
    EXPECT_TRUE(texto.contains(QStringLiteral("VILLASEÑOR ARRIAGA LUCÍA")));
    EXPECT_TRUE(texto.contains(QStringLiteral("QUINTERO BECERRA EMILIANO")));
    mensajes({});
}

INSTANTIATE_TEST_SUITE_P(Engines, PeriodoOficinista, ::testing::Values(Engine::Sqlite, Engine::Postgres), kvtest::engineName);

} // namespace periodo_oficinista
