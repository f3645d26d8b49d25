#pragma once
// What the promotion tab says, word for word.

namespace plandesk::promotion_texts {

inline constexpr const char* bound_caption = "已绑定";
inline constexpr const char* bind_succeeded = "绑定成功！快快推广吧！";
inline constexpr const char* bind_failed = "绑定失败！";
// Asked before a bind; %1 the account, %2 the holder's name.
inline constexpr const char* bind_question = "将绑定支付宝账号“%1”（姓名：%2），绑定后不能更改。确定绑定吗？";
inline constexpr const char* ahead_mark = "√";
// A part of the tab whose request failed; %1 the parts, %2 why.
inline constexpr const char* not_loaded = "%1无法载入：%2";

}  // namespace plandesk::promotion_texts
