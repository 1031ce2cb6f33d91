/*
 * Fixed lead texts of the three failures; callers append the reason after "\r\n".
 */
#include "maintenance/backupreports.h"

QString BackupFailedText() { return QStringLiteral("备份时,复制文件失败,请检查备份路径是否正确,或者目标文件已存在."); }
QString RestoreFailedText() { return QStringLiteral("恢复时,复制文件失败,请检查数据文件是否正在使用."); }
QString NotABackupText() { return QStringLiteral("所选文件不是本系统数据库的备份, 没有进行恢复, 数据库没有任何改变."); }
