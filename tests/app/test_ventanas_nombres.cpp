// On the demo company: every registered window that reads a stored record shows, beside each
// catalogue key it holds, the key's name; and the dialogs the windows open from a pop-up menu or
// a button are drawn with their captions whole and no control over another. The windows and the
// dialogs looked at are printed, with the reason for each one that could not be.
#include "app/Arranque.h"
#include "app/Capturas.h"
#include "DemoPrueba.h"
#include "app/MDIMain.h"
#include "attendance/PRO_CAPASISTENCIA.h"
#include "attendance/PRO_CAPAUSMASIVA.h"
#include "attendance/PRO_CAPMASIVA.h"
#include "attendance/PRO_TRAASISTENCIA.h"
#include "attendance/UT_ACTUALIZASALDOS.h"
#include "common/Teclea.h"
#include "common/TestDb.h"
#include "controls/NewModule.h"
#include "controls/nBarra.h"
#include "controls/nButton.h"
#include "controls/nCheck.h"
#include "controls/nFrame.h"
#include "controls/nGrid.h"
#include "controls/nLabel.h"
#include "controls/nTabStrip.h"
#include "controls/nText.h"
#include "core/Globales.h"
#include "core/ModoInicio.h"
#include "core/Registro.h"
#include "engine/PRO_CAPDIASDESC.h"
#include "engine/PRO_EMPROLES.h"
#include "engine/PRO_ROLMASIVA.h"
#include "engine/UT_COPIARTURNO.h"
#include "engine/UT_TURNOSASIGNADOS.h"
#include "engine/VAR_FROL.h"
#include "engine/VA_GENDIAS.h"
#include "payroll/prenomina/PRO_PERCALC.h"
#include "personnel/NOM_EMPLAGRUPAR.h"
#include "personnel/NOM_EMPLEADOS_LOCALIZA.h"
#include "personnel/PRO_BONOSEMPLEADOS.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QScreen>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <iostream>
#include <memory>

namespace nombres {

// The demo company entered in the main window, as the clerk finds it.
void entrar(MDIMain& main)
{
    kv::Registro registro;
    // A fatal assertion inside a helper only returns from that helper, so each test that calls
    // entrar looks at HasFatalFailure() before it goes on.
    ASSERT_NO_FATAL_FAILURE(kvtest::registraAreas(registro));
    kvtest::entraDemo(main);
}

// Walks up from the control to the form and prepends each object name, so a box "B" in a frame "A"
// reads "A/B". Parents without a name are skipped and the form itself is left out; a control with
// no named step gives an empty string.
QString ruta(const QWidget* w, const QWidget* form)
{
    QStringList parts;
    for (const QWidget* p = w; p && p != form; p = p->parentWidget())
        if (!p->objectName().isEmpty()) parts.prepend(p->objectName());
    return parts.join(QLatin1Char('/'));
}

// The name the box's catalogue gives its key (under the box's restriction); empty when none.
QString nombreDe(const nText* t, qint32 clave)
{
    // A catalogue that is not found gives an empty name, which revisaNombres takes as nothing to
    // compare.
    const tCatalogo* c = NewModule::catalogo(NewModule::findCatalogo(t->Catalogo(), true));
    if (!c) return QString();
    // The three-string arg fills %1 to %3 in one pass; the second call then fills the lowest
    // marker left, %4, with the key. The key is an integer, so it goes in without quotes.
    QString sql = QStringLiteral("SELECT [%1] FROM [%2] WHERE [%3] = %4").arg(c->CampoDescripcion, c->Tabla, c->CampoClave).arg(clave);
    // The parentheses keep an OR inside the restriction from reaching past the key condition and
    // matching other records.
    if (!t->CatRestriccion().trimmed().isEmpty()) sql += QStringLiteral(" AND (") + t->CatRestriccion() + QLatin1Char(')');
    nRecordset rs = NewModule::cnn()->open(sql);
    // A query that fails and one that finds no row both end as the empty string.
    return rs.ok() && !rs.eof() ? rs.value(0).toString() : QString();
}

// Tries the two label types first and then the "Caption" property of whatever else carries the
// label's name; a widget without that property gives an empty text, which shows up as a mismatch.
QString textoDe(const QWidget* l)
{
    if (auto* n = qobject_cast<const nLabel*>(l)) return n->CurrentCaption();
    if (auto* q = qobject_cast<const QLabel*>(l)) return q->text();
    return l->property("Caption").toString();
}

// Each catalogue box holding a stored key names it, and its name label shows that name.
int revisaNombres(const QString& id, QWidget* w, QStringList& fallas)
{
    // Counts the boxes really compared, not the failures. The caller uses it to tell windows with
    // something to check from those without.
    int vistas = 0;
    for (nText* t : w->findChildren<nText*>()) {
        if (t->Edit() != nText::Catalogos || t->Catalogo().isEmpty()) continue;
        // toInt() gives 0 for an empty or non-numeric text, so the test below drops those boxes
        // together with zero and negative keys.
        const qint32 clave = t->storedText().toInt();
        if (clave <= 0) continue;
        const QString esperado = nombreDe(t, clave);
        // A key that has no name in its catalogue, or a blank one, proves nothing about the box,
        // so it is neither counted nor reported.
        if (esperado.isEmpty()) continue;
        ++vistas;
        if (t->descripcion() != esperado)
            fallas << QStringLiteral("%1: %2 (\"%3\") tiene %4 sin su nombre \"%5\" (nombra \"%6\")")
                          .arg(id, ruta(t, w), t->Caption()).arg(clave).arg(esperado, t->descripcion());
        if (t->Label().isEmpty()) continue;
        // The label is tied to its box by object name only, without regard to case. The box itself
        // is passed over in case it bears the same name, and the search ends at the first match.
        for (QWidget* l : w->findChildren<QWidget*>())
            if (l != t && l->objectName().compare(t->Label(), Qt::CaseInsensitive) == 0) {
                if (textoDe(l) != esperado)
                    fallas << QStringLiteral("%1: %2 (\"%3\") tiene %4; su etiqueta %5 dice \"%6\", no \"%7\"")
                                  .arg(id, ruta(t, w), t->Caption()).arg(clave).arg(l->objectName(), textoDe(l), esperado);
                break;
            }
    }
    return vistas;
}

// ---- captions whole, nothing over anything

// The screen the program is made for: every dialog fits on it whole.
constexpr QSize kPantallaOficina(1366, 768);

// Gives the caption as it is drawn. A double ampersand stands for a real one, so it is parked as
// \x01 while the single marks are removed: "A&&B &Cerrar" becomes "A\x01B &Cerrar", then "A\x01B
// Cerrar", and ends as "A&B Cerrar".
QString sinAcelerador(QString s)
{
    s.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    s.remove(QLatin1Char('&'));
    return s.replace(QLatin1Char('\x01'), QLatin1Char('&'));
}

// Width of the widest line, since a "|" breaks a label's line just as a newline does: lines of 40
// and 65 px give 65, not 105. It works on a copy because replace() changes the string in place.
int anchoTexto(const QFontMetrics& fm, const QString& texto)
{
    int ancho = 0;
    for (const QString& linea : QString(texto).replace(QLatin1Char('|'), QLatin1Char('\n')).split(QLatin1Char('\n')))
        ancho = qMax(ancho, fm.horizontalAdvance(linea));
    return ancho;
}

// Checks the direct children of padre, then calls itself for each frame and tab strip among them.
// The id and form stay the same all the way down, so a nested control is still reported by its
// path from the form; only padre changes.
void revisaCaptions(const QString& id, const QWidget* form, const QWidget* padre, QStringList& fallas)
{
    // the window's own controls; the parts a control is made of are its own business
    const auto control = [](const QObject* o) {
        return qobject_cast<const nButton*>(o) || qobject_cast<const nLabel*>(o) || qobject_cast<const nCheck*>(o)
            || qobject_cast<const nText*>(o) || qobject_cast<const nFrame*>(o) || qobject_cast<const nGrid*>(o)
            || qobject_cast<const nTabStrip*>(o);
    };
    // Only direct children are taken: their geometry() is then in the coordinates of padre, which
    // both the container test and the overlap test rely on. Controls hidden within the form, such
    // as those in a hidden parent, are left out.
    QList<const QWidget*> hijos;
    for (QObject* o : padre->children())
        if (auto* c = qobject_cast<QWidget*>(o); c && control(c) && !c->isWindow() && c->isVisibleTo(form)) hijos << c;
    const QChar elipsis(0x2026);
    for (const QWidget* c : hijos) {
        const QString donde = id + QStringLiteral(": ") + (c->objectName().isEmpty() ? QString::fromLatin1(c->metaObject()->className()) : ruta(c, form));
        QString texto;
        // A cabe that stays at 0 means the control has no fixed width to hold its text, and the
        // width test is skipped for it.
        int cabe = 0, ocupa = 0;
        if (auto* b = qobject_cast<const nButton*>(c)) {
            texto = sinAcelerador(b->Caption());
            // Reported only when the tooltip has words that the face of the button lacks; a button
            // with neither caption nor tooltip passes.
            if (texto.isEmpty() && !b->toolTip().isEmpty() && b->toolTip() != b->Caption())
                fallas << donde + QStringLiteral(": botón en blanco (\"%1\" sólo en su ayuda)").arg(b->toolTip());
            cabe = b->width();
            ocupa = b->fontMetrics().horizontalAdvance(texto) + 6;
        } else if (auto* l = qobject_cast<const nLabel*>(c)) {
            texto = l->CurrentCaption();
            // A label that wraps or sizes itself to its text has no single-line width to exceed.
            // Its text is still searched for an ellipsis below.
            if (!l->WordWrap() && !l->AutoSize()) {
                cabe = l->width();
                ocupa = anchoTexto(l->fontMetrics(), texto) + 2;
            }
        } else if (auto* k = qobject_cast<const nCheck*>(c)) {
            texto = sinAcelerador(k->Caption());
            cabe = k->width();
            // The text is taken to start 17 px right of the box's left edge: with the box at x = 0
            // and a text of 80 px, the control needs 97 px. A check without a caption needs
            // nothing.
            ocupa = texto.isEmpty() ? 0 : k->boxPos().x() + 17 + k->fontMetrics().horizontalAdvance(texto);
        } else if (auto* t = qobject_cast<const nText*>(c)) {
            texto = sinAcelerador(t->Caption());
            if (t->CaptionWidth() > 0) {
                // The caption's width is divided by 15 before it is compared with pixels, so 1500
                // gives 100 px. The division is between integers if the width is one, and the text
                // is measured in the caption's own font, which may differ from the box's.
                cabe = t->CaptionWidth() / 15;
                ocupa = QFontMetrics(t->CaptionFont()).horizontalAdvance(texto) + 2;
            }
        }
        // An ellipsis already in the caption counts as cut text whatever the width, and then the
        // width is not reported as well.
        if (texto.contains(elipsis)) fallas << donde + QStringLiteral(": \"%1\" cortado").arg(texto);
        else if (!texto.isEmpty() && cabe > 0 && ocupa > cabe)
            fallas << donde + QStringLiteral(": \"%1\" necesita %2 px y tiene %3").arg(texto).arg(ocupa).arg(cabe);
        if (c->width() <= 0 || c->height() <= 0) fallas << donde + QStringLiteral(": sin tamaño");
        else if (!padre->rect().contains(c->geometry())) fallas << donde + QStringLiteral(": fuera de su contenedor");
        // The nested call measures the children against this frame or strip instead of the outer
        // container, so a control that sticks out of its frame is caught even when the window has
        // room for it.
        if (qobject_cast<const nFrame*>(c) || qobject_cast<const nTabStrip*>(c)) revisaCaptions(id, form, c, fallas);
    }
    // Partly over each other: one laid inside another (boxes over a grid's cells, a label on a
    // frame) is placed there on purpose.
    for (int i = 0; i < hijos.size(); ++i)
        for (int j = i + 1; j < hijos.size(); ++j) {
            // Each pair is looked at once. Boxes 100 px wide at x = 0 and x = 90 on the same row
            // share 10 px and are reported; at x = 0 and x = 100 they only touch and pass; a 20x20
            // control wholly within a 100x100 one passes too.
            const QRect a = hijos[i]->geometry(), b = hijos[j]->geometry();
            if (!a.intersects(b) || a.contains(b) || b.contains(a)) continue;
            fallas << QStringLiteral("%1: %2 encima de %3").arg(id, ruta(hijos[i], form), ruta(hijos[j], form));
        }
}

} // namespace nombres

// Recorrer hands each window to the lambda, which compares names on opening and after each move of
// the record bar. The lambda only gathers results; the lists are printed and judged once the whole
// sweep is over, so one bad window does not stop the rest.
TEST(Ventanas, CadaClaveDeCatalogoLeidaMuestraSuNombre)
{
    using namespace nombres;
    kvtest::MsgBoxRecorder boxes;
    MDIMain main;
    entrar(main);
    if (HasFatalFailure()) return;
    kvtest::CierraModales modales;
    QStringList fallas, vistas, sinCajas;
    int cajas = 0;
    // Set to a window's id, this limits the comparison to that window; unset or empty, it leaves
    // the sweep whole.
    const QString solo = qEnvironmentVariable("KV_BARRIDO_VENTANA");
    const Capturas::Recorrido r = Capturas::Recorrer([&](const Capturas::Vista& vista, QWidget* w) {
        if (!vista.pestana.isEmpty() || (!solo.isEmpty() && vista.id != solo)) return;
        const QString id = vista.nombre();
        // A move of the record bar and the events it sets off may destroy the window. The guarded
        // pointer turns null then, and it is tested after each move before the window is touched
        // again.
        QPointer<QWidget> v(w);
        int aqui = revisaNombres(id + QStringLiteral(" al abrir"), w, fallas);
        // the record bar reads its first record, then the next: what the window shows of each
        for (int paso : {5, 7}) {
            for (nBarra* b : v ? v->findChildren<nBarra*>() : QList<nBarra*>()) {
                if (!b->isVisibleTo(v) || !b->buttonEnabled(paso)) continue;
                // Any modified mark is cleared first, so the bar moves as one with no edit
                // pending.
                b->setModificado(false);
                b->doBoton(paso);
                QApplication::processEvents();
                // Leaves the lambda, not the test: the sweep goes on with the next window.
                // Failures already noted stay, but this window enters neither of the two lists.
                if (!v) return;
                aqui += revisaNombres(id + (paso == 5 ? QStringLiteral(" (primero)") : QStringLiteral(" (siguiente)")), v, fallas);
            }
        }
        if (!v) return;
        for (nBarra* b : v->findChildren<nBarra*>()) b->setModificado(false);
        // The count adds up all the readings: one box that holds a named key on opening, on the
        // first record and on the next counts as three names.
        cajas += aqui;
        if (aqui > 0) vistas << QStringLiteral("%1 (%2 nombres)").arg(id).arg(aqui);
        else sinCajas << id;
    });
    main.close();
    std::cout << "Ventanas con claves de catálogo leídas (" << vistas.size() << "), " << cajas << " nombres revisados:\n";
    for (const QString& s : std::as_const(vistas)) std::cout << "  " << s.toStdString() << '\n';
    std::cout << "Sin clave de catálogo guardada que nombrar (" << sinCajas.size() << "): " << sinCajas.join(QStringLiteral(", ")).toStdString()
              << '\n';
    // A registered window that did not open is printed but does not fail this test.
    for (const QString& n : r.registradas)
        if (!r.abiertas.contains(n)) std::cout << "  no revisada: " << n.toStdString() << ": no abre\n";
    // Without this floor the test would pass with an empty failure list even if hardly any window
    // had shown a key to compare.
    EXPECT_GE(vistas.size(), 5);
    EXPECT_TRUE(fallas.isEmpty()) << fallas.size() << " fallas:\n" << fallas.join(QLatin1Char('\n')).toStdString();
}

// The dialogs a window opens from its pop-up menu or a button, each as its window prepares it,
// pictured (KV_DIALOGOS_PNG: the folder for the pictures) and looked at.
TEST(Dialogos, AbiertosDesdeMenusYBotonesConCaptionsEnteros)
{
    using namespace nombres;
    kvtest::MsgBoxRecorder boxes;
    MDIMain main;
    entrar(main);
    if (HasFatalFailure()) return;
    QTemporaryDir tmp;
    // Without the variable the pictures go to the temporary folder, which is deleted when the test
    // ends.
    const QString carpeta = qEnvironmentVariable("KV_DIALOGOS_PNG", tmp.path());
    QDir().mkpath(carpeta);
    // Returns a function that builds the dialog later, inside the loop, so the arguments are
    // captured by value. Only type 1 is given today as its date; the others get a null date. The
    // dialog is expanded after preparar has filled it.
    const auto capturaDescanso = [](qint32 empleado, quint8 tipo, bool expandido) {
        return [=]() -> QWidget* {
            auto* d = new PRO_CAPDIASDESC;
            QDate fecha;
            d->preparar(empleado, fecha, QStringLiteral("NNNNNNS"), QDate(), false, 1, tipo, tipo == 1 ? QDate::currentDate() : QDate(), 0,
                        QString());
            if (expandido) d->expandir(true);
            return d;
        };
    };
    const struct {
        const char* nombre;
        const char* desde;
        std::function<QWidget*()> abre;
    } dialogos[] = {
        {"PRO_CAPDIASDESC-empleado", "VA_EMPLEADOS \"Prog. de descansos\"", capturaDescanso(9, 0, false)},
        {"PRO_CAPDIASDESC-dias", "VAR_GENROLESEMP menú \"Programar descanso por día de la semana\"", capturaDescanso(9, 0, true)},
        {"PRO_CAPDIASDESC-secuencia", "VAR_GENROLESEMP menú \"Programar siguiendo una secuencia\"", capturaDescanso(0, 1, false)},
        {"PRO_CAPDIASDESC-secuencia-horarios", "VAR_GENROLESEMP menú, \"Asignar horarios >>\"", capturaDescanso(0, 1, true)},
        {"VAR_FROL", "VAR_GENROLES \"Programar con otro Rol\"", [] { return static_cast<QWidget*>(new VAR_FROL); }},
        {"PRO_EMPROLES", "VAR_GENROLES, \"Generar programa\"", [] { return static_cast<QWidget*>(new PRO_EMPROLES); }},
        {"PRO_ROLMASIVA", "VAR_GENROLES \"Asignación de roles\"", [] { return static_cast<QWidget*>(new PRO_ROLMASIVA); }},
        {"UT_COPIARTURNO", "VA_CATTUR, botón", [] { return static_cast<QWidget*>(new UT_COPIARTURNO); }},
        {"UT_TURNOSASIGNADOS", "PRO_CHKMANUAL, botón", [] { return static_cast<QWidget*>(new UT_TURNOSASIGNADOS); }},
        {"VA_GENDIAS", "VA_CATDIAS y VAR_ROLESVAC, botón", [] { return static_cast<QWidget*>(new VA_GENDIAS); }},
        {"NOM_EMPLEADOS_LOCALIZA", "VA_EMPLEADOS, PRO_CAPINCA, botón", [] { return static_cast<QWidget*>(new kv::personnel::NOM_EMPLEADOS_LOCALIZA); }},
        {"NOM_EMPLAGRUPAR", "VA_EMPLEADOS, PRO_CATREGLAS, botón", [] { return static_cast<QWidget*>(new kv::personnel::NOM_EMPLAGRUPAR); }},
        {"PRO_BONOSEMPLEADOS", "VAR_BONOS, botón", [] { return static_cast<QWidget*>(new kv::personnel::PRO_BONOSEMPLEADOS); }},
        {"PRO_CAPMASIVA", "PRO_HORASEXTRASAUT, PRO_HEXTRASXEMPLEADO, botón", [] { return static_cast<QWidget*>(new PRO_CAPMASIVA); }},
        {"PRO_CAPAUSMASIVA", "PRO_CAPAUS, botón", [] { return static_cast<QWidget*>(new PRO_CAPAUSMASIVA); }},
        {"PRO_CAPASISTENCIA", "PRO_CHKMANUAL, botón", [] { return static_cast<QWidget*>(new PRO_CAPASISTENCIA); }},
        {"PRO_TRAASISTENCIA", "PRO_CHKMANUAL, botón", [] { return static_cast<QWidget*>(new PRO_TRAASISTENCIA); }},
        {"UT_ACTUALIZASALDOS", "PRO_CAPVACAZELTAMORA, botón", [] { return static_cast<QWidget*>(new UT_ACTUALIZASALDOS); }},
        {"PRO_PERCALC", "REP_PRENOMINA, botón", [] { return static_cast<QWidget*>(new PRO_PERCALC); }},
    };
    QStringList fallas, vistos;
    for (const auto& d : dialogos) {
        const QString id = QString::fromLatin1(d.nombre);
        boxes.clear();
        // The pointer owns the dialog, so it is destroyed at the end of its turn and no two
        // dialogs of the table are alive together.
        std::unique_ptr<QWidget> w(d.abre());
        if (!w) {
            std::cout << "  no revisado: " << d.nombre << ": no se abre\n";
            continue;
        }
        w->show();
        // Lets the pending show and layout events run, so that the picture and the measures below
        // are taken from the dialog as laid out.
        QApplication::processEvents();
        const QString png = QDir(carpeta).filePath(id + QStringLiteral(".png"));
        w->grab().save(png);
        const qsizetype antes = fallas.size();
        // A dialog the test's screen holds smaller than it asks keeps part of itself off the
        // screen; on the clerk's screen of 1366x768 (Dialogos.AnchosEnPantallaDe1366x768) that is a
        // fault.
        const QSize pantalla = w->screen()->availableGeometry().size();
        // Reaching the screen's size in either direction counts as full. An 800 px wide dialog on
        // an 800x600 screen is limitado and its edges are excused; a 1366 px wide one on 1366x768
        // is a failure; a 700x500 one on 800x600 is checked like any other.
        const bool llena = w->width() >= pantalla.width() || w->height() >= pantalla.height();
        const bool oficina = pantalla.width() >= kPantallaOficina.width() && pantalla.height() >= kPantallaOficina.height();
        const bool limitado = llena && !oficina;
        if (llena && oficina)
            fallas << QStringLiteral("%1: %2x%3 ocupa toda la pantalla de %4x%5")
                          .arg(id)
                          .arg(w->width())
                          .arg(w->height())
                          .arg(pantalla.width())
                          .arg(pantalla.height());
        if (limitado)
            std::cout << "  " << d.nombre << ": del tamaño de la pantalla de la prueba (" << pantalla.width() << "x" << pantalla.height()
                      << "), sus bordes no se revisan\n";
        // Collected apart so the edge failures of a limited dialog can be dropped. They are known
        // by the ending of their message, which must stay the same as the one revisaCaptions
        // writes. Cut captions and overlaps count on any screen.
        QStringList propias;
        revisaCaptions(id, w.get(), w.get(), propias);
        for (const QString& f : std::as_const(propias))
            if (!limitado || !f.endsWith(QStringLiteral(": fuera de su contenedor"))) fallas << f;
        vistos << QStringLiteral("%1 (%2): %3%4")
                      .arg(id, QString::fromUtf8(d.desde), png, fallas.size() > antes ? QStringLiteral(" — con fallas") : QString());
        w->close();
    }
    main.close();
    const QSize pantalla = QGuiApplication::primaryScreen()->availableGeometry().size();
    // Dialogos.AnchosEnPantallaDe1366x768 looks for this exact text in the output of its child
    // run, so the wording must change in both places.
    std::cout << "Pantalla de la prueba: " << pantalla.width() << "x" << pantalla.height() << '\n';
    std::cout << "Diálogos revisados (" << vistos.size() << "):\n";
    for (const QString& s : std::as_const(vistos)) std::cout << "  " << s.toStdString() << '\n';
    EXPECT_TRUE(fallas.isEmpty()) << fallas.size() << " fallas:\n" << fallas.join(QLatin1Char('\n')).toStdString();
}

// The test's own screen (offscreen, 800x600) holds the widest dialogs smaller than they ask, so
// their edges go unchecked there: the dialogs again, in a run of this program on a screen of
// 1366x768, where each must fit whole.
TEST(Dialogos, AnchosEnPantallaDe1366x768)
{
    using namespace nombres;
    const QSize pantalla = QGuiApplication::primaryScreen()->availableGeometry().size();
    if (pantalla.width() >= kPantallaOficina.width() && pantalla.height() >= kPantallaOficina.height())
        GTEST_SKIP() << "la pantalla ya es de 1366x768: lo revisa Dialogos.AbiertosDesdeMenusYBotonesConCaptionsEnteros";
    // The screen's size is set through a configuration file that belongs to Qt's offscreen
    // platform plugin.
    if (QGuiApplication::platformName() != QLatin1String("offscreen")) GTEST_SKIP() << "sólo con la plataforma offscreen";
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    QFile config(tmp.filePath(QStringLiteral("pantalla.json")));
    ASSERT_TRUE(config.open(QIODevice::WriteOnly));
    // A scale of 1 makes the logical size the same as the pixels, so the child's widgets see
    // 1366x768.
    config.write(QStringLiteral(R"({"windowframemargins": true, "screens": [{"name": "oficina", "x": 0, "y": 0, "width": %1,
 "height": %2, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})")
                     .arg(kPantallaOficina.width())
                     .arg(kPantallaOficina.height())
                     .toUtf8());
    // Closing flushes the file, so the child finds it complete when it starts.
    config.close();
    QDir(tmp.path()).mkdir(QStringLiteral("home"));
    // The child inherits everything not changed below, KV_DIALOGOS_PNG included: with that
    // variable set, its pictures replace those of the same name from the ordinary run.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen:configfile=") + config.fileName());
    env.insert(QStringLiteral("KRONVALE_HOME"), tmp.filePath(QStringLiteral("home")));
    // the run is this test's own: no shard of a larger run, no report file of the parent's
    for (const char* v : {"GTEST_OUTPUT", "GTEST_SHARD_INDEX", "GTEST_TOTAL_SHARDS", "GTEST_SHARD_STATUS_FILE", "GTEST_FILTER"})
        env.remove(QString::fromLatin1(v));
    QProcess p;
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::MergedChannels);
    // Runs this same executable with just the dialogs test. The filter must follow any renaming of
    // that test; if it matched nothing, the screen line checked below would not appear.
    p.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=Dialogos.AbiertosDesdeMenusYBotonesConCaptionsEnteros")});
    // Waits up to three minutes. If the assertion fails, the test returns and the QProcess
    // destructor kills a child still running.
    ASSERT_TRUE(p.waitForFinished(180000)) << "la corrida en 1366x768 no terminó";
    const QString salida = QString::fromUtf8(p.readAll());
    std::cout << salida.toStdString();
    // Proves that the child took the screen from the file; on a smaller screen it would excuse the
    // edges and could pass without having checked them.
    EXPECT_TRUE(salida.contains(QStringLiteral("Pantalla de la prueba: 1366x768"))) << "la corrida no tuvo la pantalla de 1366x768";
    EXPECT_TRUE(salida.contains(QStringLiteral("PRO_BONOSEMPLEADOS")) && salida.contains(QStringLiteral("PRO_CAPMASIVA")));
    // The exit code below has a meaning only after a normal exit, so a crash is told apart here.
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(p.exitCode(), 0) << "los diálogos no caben enteros en 1366x768";
}
