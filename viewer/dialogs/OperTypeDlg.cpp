/*
 * Lets the user pick one operation name and turns it into that operation's code. OnInitDialog
 * fills the list from the operation map, so the map must be set before then. On OK the selected
 * row's text goes into m_strSelected and is looked up in the map again, because the rows carry
 * text alone.
 */
#include "OperTypeDlg.h"

#include <QListWidget>
#include <QPushButton>

#include "AnsiText.h"
#include "OperationObj.h"

COperTypeDlg::COperTypeDlg(QWidget* parent) : CDialog(parent, 193, 95)
{
    setWindowTitle(QStringLiteral("Select operation type"));
    // Controls in tab order; OK, the first tab stop, has the focus.
    m_pOK = new QPushButton(QStringLiteral("OK"), this);
    m_pOK->setGeometry(DluRect(43, 76, 50, 14));
    m_pOK->setDefault(true);
    connect(m_pOK, &QPushButton::clicked, this, [this] { OnOK(); });
    m_pCancel = new QPushButton(QStringLiteral("Cancel"), this);
    m_pCancel->setGeometry(DluRect(99, 76, 50, 14));
    connect(m_pCancel, &QPushButton::clicked, this, [this] { OnCancel(); });
    m_wndList = new QListWidget(this);
    m_wndList->setObjectName(QStringLiteral("1009"));
    m_wndList->setGeometry(DluRect(3, 2, 186, 72));
    m_wndList->setSelectionMode(QAbstractItemView::SingleSelection);
    m_wndList->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    connect(m_wndList, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem*) { OnDblClkOperationList(); });
}

COperTypeDlg::~COperTypeDlg() = default;

void COperTypeDlg::AddString(const std::string& name)
{
    const QString text = klr::FromAnsi(name);
    int row = 0;
    // Passes entries equal to the text as well: adding "cut" to "Cut", "Weld" goes past "Cut" and
    // stops at "Weld", so it lands in row 1.
    while (row < m_wndList->count() && QString::compare(m_wndList->item(row)->text(), text, Qt::CaseInsensitive) <= 0)
        ++row;
    m_wndList->insertItem(row, text);
}

BOOL COperTypeDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    if (!m_pOperations || !m_pOperations->m_pMap)
        return FALSE;
    for (const auto& entry : *m_pOperations->m_pMap)
        if (entry.second)
            AddString(entry.second->m_strName);
    m_pOK->setFocus(Qt::OtherFocusReason);
    return TRUE;
}

void COperTypeDlg::DoDataExchange(bool bSaveAndValidate)
{
    if (bSaveAndValidate) {
        const QList<QListWidgetItem*> selected = m_wndList->selectedItems();
        m_strSelected = selected.isEmpty() ? std::string() : klr::ToAnsi(selected.front()->text());
        return;
    }
    // The first entry that begins with the text, letter case ignored.
    const QString text = klr::FromAnsi(m_strSelected);
    // An empty text matches row 0; when no entry matches, the selection is left alone.
    for (int row = 0; row < m_wndList->count(); ++row)
        if (m_wndList->item(row)->text().startsWith(text, Qt::CaseInsensitive)) {
            m_wndList->setCurrentRow(row);
            return;
        }
}

void COperTypeDlg::OnOK()
{
    UpdateData(TRUE);
    // Cleared before the lookup, so a code from an earlier choice can't survive.
    m_nSelectedCode = 0;
    // With no row selected, the base class's OnOK isn't reached.
    if (m_wndList->selectedItems().isEmpty())
        return;
    // The match is exact, letter case included; among entries sharing a name, the first in map
    // order gives the code.
    if (m_pOperations && m_pOperations->m_pMap)
        for (const auto& entry : *m_pOperations->m_pMap)
            if (entry.second && entry.second->m_strName == m_strSelected) {
                m_nSelectedCode = entry.second->m_nCode;
                break;
            }
    CDialog::OnOK();
}

void COperTypeDlg::OnCancel()
{
    m_nSelectedCode = 0;
    CDialog::OnCancel();
}

void COperTypeDlg::OnDblClkOperationList()
{
    OnOK();
}
