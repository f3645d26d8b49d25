#pragma once
// The design names (Qt objectName) by which tests find controls, each with
// what the control is. docs/glossary.md lists them all.

namespace plandesk::testing::design_names {

namespace login {
inline constexpr const char* user_name_box = "用户名_编辑框";
inline constexpr const char* password_box = "密码_编辑框";
inline constexpr const char* login_button = "登陆按钮";
inline constexpr const char* register_button = "按钮3";  // "注册账号": opens the registration window
}  // namespace login

namespace registration {
inline constexpr const char* user_name_box = "用户名_编辑框";
inline constexpr const char* password_box = "密码_编辑框";
inline constexpr const char* confirmation_box = "确认密码_编辑框";
inline constexpr const char* qq_box = "QQ_编辑框";
inline constexpr const char* promoter_code_box = "推广人_编辑框";  // sent as tgid
inline constexpr const char* register_button = "按钮1";            // "注册"
inline constexpr const char* cancel_button = "按钮2";              // "取消"
}  // namespace registration

namespace password {
inline constexpr const char* current_box = "编辑框_原密码";
inline constexpr const char* new_box = "编辑框_新密码";
inline constexpr const char* confirmation_box = "编辑框_确认密码";
inline constexpr const char* change_button = "按钮1";  // "修 改"
}  // namespace password

namespace promotion {
inline constexpr const char* promotion_text = "编辑框2";
inline constexpr const char* payout_account_box = "编辑框_zhifubao";
inline constexpr const char* holder_name_box = "编辑框_zhifubaoname";
inline constexpr const char* bind_button = "按钮5";           // "绑定"
inline constexpr const char* referral_list = "超级列表框1";   // users who registered with this user's code
inline constexpr const char* load_problem = "标签_载入问题";  // what could not be loaded, and why
}  // namespace promotion

namespace main_window {
inline constexpr const char* plan_text = "编辑框1";           // the plan kinds' reports
inline constexpr const char* timer = "时钟1";                 // runs a feed cycle every 5000 ms
inline constexpr const char* save_settings_button = "按钮3";  // "保存设置" on the settings tab
inline constexpr const char* password_button = "按钮4";       // "修改密码" on the account tab
inline constexpr const char* user_label = "标签1";            // "用户名：" and the user name
}  // namespace main_window

}  // namespace plandesk::testing::design_names
