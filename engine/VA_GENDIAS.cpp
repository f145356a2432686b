#include "engine/VA_GENDIAS.h"

#include "controls/nButton.h"
#include "controls/nGrid.h"
#include "controls/nLabel.h"
#include "controls/nText.h"
#include "core/Insta.h"
#include "core/mEngine.h"
#include "core/mFormas.h"
#include "core/tUsuarios.h"
#include "engine/ArrastraForma.h"
#include "engine/CamposVentana.h"
#include "engine/DiasFestivos.h"

#include <QCloseEvent>
#include <QToolButton>

namespace {
using CamposVentana::px;
} // namespace

qint16 VA_GENDIAS::s_presetYear = 0;

void VA_GENDIAS::Doit(qint16 p_iYear)
{
    s_presetYear = p_iYear;
}

VA_GENDIAS::VA_GENDIAS(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("VA_GENDIAS"));
    setModal(true);
    resize(px(5700), px(5400));

    auto* caption = new nLabel(this);
    caption->setCaption(QStringLiteral("Generación automática de días oficiales no laborables"));
    caption->setGeometry(px(120), px(400), px(5400), px(300));

    m_anio = new nText(this);
    m_anio->setObjectName(QStringLiteral("ntext1"));
    m_anio->setEdit(nText::numeros);
    m_anio->setMaxLength(4);
    m_anio->setEditNumeroFixed(false);
    m_anio->setCaption(QStringLiteral("&Año:"));
    m_anio->setCaptionWidth(600);
    m_anio->setGeometry(px(120), px(840), px(1500), px(285));
    auto* arriba = new QToolButton(this);
    arriba->setArrowType(Qt::UpArrow);
    arriba->setGeometry(px(1650), px(840), px(255), px(142));
    auto* abajo = new QToolButton(this);
    abajo->setArrowType(Qt::DownArrow);
    abajo->setGeometry(px(1650), px(983), px(255), px(142));
    connect(arriba, &QToolButton::clicked, this, [this] { stxtUD_Change(1); });
    connect(abajo, &QToolButton::clicked, this, [this] { stxtUD_Change(-1); });

    m_grid = new nGrid(this);
    m_grid->setObjectName(QStringLiteral("grdResults"));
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
    m_grid->setRows(0);
    m_grid->setGeometry(px(120), px(1300), px(5400), px(3200));

    m_generar = new nButton(this);
    m_generar->setCaption(QStringLiteral("&Generar festivos"));
    m_limpiar = new nButton(this);
    m_limpiar->setCaption(QStringLiteral("&Limpiar resultados"));
    m_salir = new nButton(this);
    m_salir->setCaption(QStringLiteral("&Salir"));
    m_generar->setGeometry(px(120), px(4700), px(1750), px(420));
    m_limpiar->setGeometry(px(1950), px(4700), px(1750), px(420));
    m_salir->setGeometry(px(3780), px(4700), px(1750), px(420));
    connect(m_generar, &nButton::Click, this, &VA_GENDIAS::cmdGenerar_Click);
    connect(m_limpiar, &nButton::Click, this, &VA_GENDIAS::cmdClear_Click);
    connect(m_salir, &nButton::Click, this, &QDialog::close);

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
    if (y < 1 || y > 9999) return;
    QList<DiasFestivos::Festivo> escritos;
    // the question comes first: No leaves the list as it is
    if (!DiasFestivos::generar(y, Insta::swEmpresa, Usuario().USER_ID, &escritos)) return;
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
