/*
 * Takes a year, typed or stepped with two arrow buttons, has DiasFestivos generate its holidays
 * and lists the returned rows in a read-only grid. Doit only stores a year in a static, which the
 * next constructor uses and resets, so it has to be called before the window is built. Both the
 * preset path and the generate button fill the grid through agregar, one row per holiday. The
 * arrows and the button read the year back through anio, so the text field is the one place where
 * the current year lives.
 */
#include "engine/VA_GENDIAS.h"

#include "controls/nButton.h"
#include "controls/nGrid.h"
#include "controls/nLabel.h"
#include "controls/nText.h"
#include "core/Insta.h"
#include "core/mEngine.h"
#include "core/mFormas.h"
#include "core/tUsuarios.h"
#include "core/ui/ArrastraForma.h"
#include "core/ui/Constructor.h"
#include "engine/DiasFestivos.h"

#include <QCloseEvent>
#include <QToolButton>

qint16 VA_GENDIAS::s_presetYear = 0;

void VA_GENDIAS::Doit(qint16 p_iYear)
{
    s_presetYear = p_iYear;
}

VA_GENDIAS::VA_GENDIAS(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("VA_GENDIAS"));
    setModal(true);
    resize(ui::px(5700), ui::px(5400));
    ui::Constructor b(this);

    auto* caption = b.etiqueta(this, {"", "Generación automática de días oficiales no laborables", 120, 400, 5400, 300});
    m_anio = b.texto(this, {"ntext1", nText::numeros, "&Año:", 600, 120, 840, 1500, 4});
    m_anio->setEditNumeroFixed(false);
    auto* arriba = new QToolButton(this);
    arriba->setArrowType(Qt::UpArrow);
    arriba->setGeometry(ui::px(1650), ui::px(840), ui::px(255), ui::px(142));
    auto* abajo = new QToolButton(this);
    abajo->setArrowType(Qt::DownArrow);
    abajo->setGeometry(ui::px(1650), ui::px(983), ui::px(255), ui::px(142));
    connect(arriba, &QToolButton::clicked, this, [this] { stxtUD_Change(1); });
    connect(abajo, &QToolButton::clicked, this, [this] { stxtUD_Change(-1); });

    m_grid = b.rejilla(this, QStringLiteral("grdResults"), 120, 1300, 5400, 3200);
    m_grid->setCols(2);
    m_grid->setColHeader(1, QStringLiteral("Fecha"));
    m_grid->setColWidth(1, 80);
    m_grid->setColHeader(2, QStringLiteral("Motivo"));
    m_grid->setColWidth(2, 233);
    m_grid->setRowHeight(19);
    m_grid->setScrollBars(OnlyVerticalScroll);
    m_grid->setAllowEdit(false);
    m_grid->setAllowInsert(false);
    m_grid->setAllowDelete(false);
    // The grid starts with no rows because agregar appends with AddRow and fills the row number it
    // gets back.
    m_grid->setRows(0);

    m_generar = b.boton(this, {"", "&Generar festivos", 120, 4700, 1750, 420});
    m_limpiar = b.boton(this, {"", "&Limpiar resultados", 1950, 4700, 1750, 420});
    m_salir = b.boton(this, {"", "&Salir", 3780, 4700, 1750, 420});
    connect(m_generar, &nButton::Click, this, &VA_GENDIAS::cmdGenerar_Click);
    connect(m_limpiar, &nButton::Click, this, &VA_GENDIAS::cmdClear_Click);
    connect(m_salir, &nButton::Click, this, &QDialog::close);
    b.terminar();

    // A preset year is listed straight from DiasFestivos::delAnio, without calling generar.
    // Setting the static back to 0 makes the preset serve one window; otherwise later windows
    // would open on the same year.
    if (s_presetYear > 0) {
        m_anio->setText(int(s_presetYear));
        for (const DiasFestivos::Festivo& f : DiasFestivos::delAnio(s_presetYear)) agregar(f.fecha, f.descripcion);
        s_presetYear = 0;
    } else {
        m_anio->setText(QDate::currentDate().year());
    }
    setWindowTitle(QStringLiteral("Generación de días festivos"));
    mFormas::ResizeForm(this);
    mFormas::DrawForm(this);
    ArrastraForma::instalar(this, caption);
}

int VA_GENDIAS::anio()
{
    return int(m_anio->Text().toDouble());
}

void VA_GENDIAS::stxtUD_Change(int paso)
{
    // the arrows take no focus: a year still being typed is validated first, as leaving the
    // field would
    if (m_anio->isEditing()) m_anio->doCancel();
    // The step is added to the completed year and not to the raw text, so a short entry is
    // expanded before it moves by one.
    const int y = DiasFestivos::completaAnio(anio(), QDate::currentDate().year());
    m_anio->setText(y + paso);
    m_anio->setFocus(Qt::OtherFocusReason);
}

void VA_GENDIAS::agregar(const QDate& fecha, const QString& motivo)
{
    const long r = m_grid->AddRow();
    m_grid->setTextMatrix(r, 1, fecha.toString(QStringLiteral("dd/MM/yyyy")));
    m_grid->setTextMatrix(r, 2, motivo);
}

void VA_GENDIAS::cmdGenerar_Click()
{
    const int y = anio();
    // Text that is not a number converts to 0 in anio, so an empty year ends here, before any
    // question or write.
    if (y < 1 || y > 9999) return;
    QList<DiasFestivos::Festivo> escritos;
    // the question comes first: No leaves the list as it is
    if (!DiasFestivos::generar(y, Insta::swEmpresa, Usuario().USER_ID, &escritos)) return;
    // Emptied before the new rows go in, so those of a preset or an earlier run do not mix with
    // them.
    m_grid->Clear();
    for (const DiasFestivos::Festivo& f : escritos) agregar(f.fecha, f.descripcion);
}

void VA_GENDIAS::cmdClear_Click()
{
    m_grid->Clear();
}

void VA_GENDIAS::closeEvent(QCloseEvent* e)
{
    e->accept();
    mEngine::Terminar(this);
}
