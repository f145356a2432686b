/*
 * Lets the user walk through a catalogue of holidays one date at a time, and add, change, delete
 * and print its rows. The record bar raises an event for each action, the matching handler calls
 * DiasFestivos, and browsing, deleting and saving end in mostrar, which loads one row into the
 * fields. The date on screen is the only cursor: next, previous, delete and save start from what
 * the date field holds. m_nuevo records whether that date lacks a row, and it decides when the
 * new-record label may appear.
 */
#include "engine/VA_CATDIAS.h"

#include "controls/nBarra.h"
#include "controls/nButton.h"
#include "controls/nCheck.h"
#include "controls/nFrame.h"
#include "controls/nLabel.h"
#include "controls/nText.h"
#include "core/mEngine.h"
#include "core/sPrinter.h"
#include "core/tUsuarios.h"
#include "core/ui/Constructor.h"
#include "engine/DiasFestivos.h"
#include "engine/VA_GENDIAS.h"

#include <QApplication>
#include <QCloseEvent>

VA_CATDIAS::VA_CATDIAS(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("VA_CATDIAS"));
    setWindowTitle(QStringLiteral("Catálogo de días festivos"));
    resize(ui::px(7800), ui::px(3900));
    ui::Constructor b(this);

    m_barra = new nBarra(this);
    m_barra->setObjectName(QStringLiteral("nBarra1"));
    m_barra->setManual(true);
    m_barra->setAdoTabla(QStringLiteral("CATFESTIVOS"));
    m_barra->move(ui::px(120), ui::px(120));
    m_alta = b.etiqueta(this, {"slblAlta", "ALTA: Registro nuevo", 120, 900, 3000});
    m_alta->hide();

    auto* marco = b.marco(this, {"", "Catálogo de días festivos", 120, 1200, 7500, 1200, frCaptionLine});
    m_fecha = b.texto(marco, {"nText1_0", nText::fecha, "Fecha:", 1300, 240, 480, 2800, 0, "Fecha"});
    m_fecha->setCancel(true);
    m_fecha->ParentForm = this;
    m_descripcion = b.texto(marco, {"nText1_1", nText::Alfabetico, "Descripción:", 1300, 240, 800, 7000, 50, "Descripcion"});

    auto* marcoTipo = b.marco(this, {"", "Tipo de día :", 120, 2500, 4200, 900, frCaptionLine});
    const QString textos[2] = {QStringLiteral("Festivo"), QStringLiteral("No laboral u Oficial")};
    // The boxes start at 240 and 2040; with a width of 1750 that leaves a gap of 50 between them.
    for (int i = 0; i < 2; ++i) {
        m_tipo[i] = b.casilla(marcoTipo, {QStringLiteral("nChkTipo_%1").arg(i), textos[i], 240 + 1800 * i, 480, 1750});
        connect(m_tipo[i], &nCheck::Click, this, [this, i] { nChkTipo_Click(i); });
    }

    m_generar = b.boton(this, {"nButton1", "&Generación automática", 4800, 2800, 2500, 420});
    connect(m_generar, &nButton::Click, this, &VA_CATDIAS::nButton1_Click);
    b.terminar();

    connect(m_barra, &nBarra::Primero, this, &VA_CATDIAS::nBarra1_Primero);
    connect(m_barra, &nBarra::Ultimo, this, &VA_CATDIAS::nBarra1_Ultimo);
    connect(m_barra, &nBarra::Siguiente, this, &VA_CATDIAS::nBarra1_Siguiente);
    connect(m_barra, &nBarra::Anterior, this, &VA_CATDIAS::nBarra1_Anterior);
    connect(m_barra, &nBarra::Alta, this, [this](qint32&) { nBarra1_Alta(); });
    connect(m_barra, &nBarra::Baja, this, [this](bool&) { nBarra1_Baja(); });
    connect(m_barra, &nBarra::Cambio, this, [this] { m_descripcion->setFocus(Qt::OtherFocusReason); });
    connect(m_barra, &nBarra::Otro, this, [this] { m_descripcion->setFocus(Qt::OtherFocusReason); });
    connect(m_barra, &nBarra::Grabar, this, &VA_CATDIAS::nBarra1_Grabar);
    connect(m_barra, &nBarra::Imprimir, this, &VA_CATDIAS::nBarra1_Imprimir);
    connect(m_fecha, &nText::Validar, this, &VA_CATDIAS::nText1_Validar);
    // the new-record label shows while the user works on a date that has no row yet
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        // A null widget means that focus left the application, so the label stays as it was.
        if (!now) return;
        // Focus may land on a child inside the field, hence the ancestor test as well as the
        // direct comparison.
        if (now == m_fecha || m_fecha->isAncestorOf(now)) m_alta->hide();
        else if (m_nuevo && (now == m_descripcion || m_descripcion->isAncestorOf(now) || now == m_tipo[0] || now == m_tipo[1]))
            m_alta->show();
    });

    m_fecha->setText(QDate::currentDate());
    nBarra1_Primero();
}

QDate VA_CATDIAS::fecha() const
{
    return m_fecha->Text().toDate();
}

void VA_CATDIAS::mostrar(const QDate& fecha)
{
    m_alta->hide();
    DiasFestivos::Festivo f;
    // An invalid date short-circuits the read, so f is used below only when a row was found.
    const bool hay = fecha.isValid() && DiasFestivos::leer(fecha, &f);
    m_fecha->setText(hay ? f.fecha : QDate::currentDate());
    m_descripcion->setText(hay ? f.descripcion : QString());
    m_fecha->setModificado(false);
    m_descripcion->setModificado(false);
    m_tipo[0]->setValue(false);
    m_tipo[1]->setValue(false);
    m_nuevo = !hay;
    // Option 1 ticks the second box and any other stored value ticks the first; a new record shows
    // neither.
    if (hay) m_tipo[f.opcion == 1 ? 1 : 0]->setValue(true);
    // Comes last, so that filling the fields and boxes above does not leave the bar marked as
    // changed.
    m_barra->setModificado(false);
}

void VA_CATDIAS::nBarra1_Primero()
{
    mostrar(DiasFestivos::primero());
}

void VA_CATDIAS::nBarra1_Ultimo()
{
    mostrar(DiasFestivos::ultimo());
}

void VA_CATDIAS::nBarra1_Siguiente()
{
    mostrar(DiasFestivos::siguiente(fecha()));
}

void VA_CATDIAS::nBarra1_Anterior()
{
    mostrar(DiasFestivos::anterior(fecha()));
}

void VA_CATDIAS::nBarra1_Alta()
{
    // Fills the fields directly instead of through mostrar, because a new record starts with the
    // first kind already ticked.
    m_fecha->setText(DiasFestivos::fechaNueva());
    m_descripcion->setText(QString());
    m_tipo[0]->setValue(true);
    m_tipo[1]->setValue(false);
    m_nuevo = true;
    m_fecha->setFocus(Qt::OtherFocusReason);
}

void VA_CATDIAS::nBarra1_Baja()
{
    QDate siguiente;
    // borrar also hands back the date to show next; if it returns false, the current row stays on
    // screen.
    if (DiasFestivos::borrar(fecha(), &siguiente)) mostrar(siguiente);
}

void VA_CATDIAS::nBarra1_Grabar(QString& ssql, int& esUpdate, bool& cancel)
{
    ssql.clear();
    // -1 stands for no box ticked; when the save then fails, focus goes to the first box.
    const int opcion = m_tipo[0]->Value() ? 0 : (m_tipo[1]->Value() ? 1 : -1);
    const QDate d = fecha();
    // Must be asked before grabar, since afterwards the date would have a row: 2 means it already
    // existed, 1 that it is new.
    esUpdate = DiasFestivos::leer(d, nullptr) ? 2 : 1;
    if (!DiasFestivos::grabar(d, m_descripcion->Text().toString(), opcion, Usuario().USER_ID)) {
        if (opcion < 0) m_tipo[0]->setFocus(Qt::OtherFocusReason);
        cancel = true;
        return;
    }
    // Reloads the saved date, which also clears m_nuevo and the modified marks.
    mostrar(d);
}

void VA_CATDIAS::nBarra1_Imprimir()
{
    DiasFestivos::reporte(kv::printer());
}

void VA_CATDIAS::nText1_Validar(QVariant& valor, bool&)
{
    QDate d = valor.toDate();
    if (!d.isValid()) {
        d = DiasFestivos::primero();
        if (!d.isValid()) d = QDate::currentDate();
        // valor is a reference, so the caller receives the replacement date: the first in the
        // catalogue, or today if there is none.
        valor = d;
    }
    DiasFestivos::Festivo f;
    m_tipo[0]->setValue(false);
    m_tipo[1]->setValue(false);
    if (DiasFestivos::leer(d, &f)) {
        m_nuevo = false;
        m_descripcion->setText(f.descripcion);
        m_tipo[f.opcion == 1 ? 1 : 0]->setValue(true);
    } else {
        m_nuevo = true;
        m_descripcion->setText(QString());
        // Unlike mostrar, a date without a row gets the first kind as its default here.
        m_tipo[0]->setValue(true);
    }
    m_barra->setModificado(false);
}

void VA_CATDIAS::nChkTipo_Click(int index)
{
    // Setting the boxes below may raise Click again; the flag makes such nested calls return at
    // once.
    if (m_tipoEnCurso) return;
    m_tipoEnCurso = true;
    // Makes the pair act like radio buttons: a click on box 1 sets it and clears box 1 - 1 = 0,
    // and clicking a ticked box leaves it ticked.
    m_tipo[index]->setValue(true);
    m_tipo[1 - index]->setValue(false);
    m_barra->setModificado(true);
    m_tipoEnCurso = false;
}

void VA_CATDIAS::nButton1_Click()
{
    VA_GENDIAS dlg(this);
    dlg.exec();
}

void VA_CATDIAS::closeEvent(QCloseEvent* e)
{
    e->accept();
    mEngine::Terminar(this);
}
