/*
 * Places the output's rendered file in the input's folder; without input or folder the URL stays
 * empty.
 */
#include "PhotosEditing/PHContentEditing.h"

#include <QDir>

PHContentEditingOutput::PHContentEditingOutput(const PHContentEditingInputPtr& input)
{
    if (input && !input->renderedContentDirectory().isEmpty())
        m_renderedContentURL =
            QUrl::fromLocalFile(QDir(input->renderedContentDirectory()).filePath(QStringLiteral("rendered.tiff")));
}
