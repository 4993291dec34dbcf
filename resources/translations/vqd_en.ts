<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="zh_CN">
<context>
    <name>ControlNames</name>
    <message>
        <source>%1 滑块</source>
        <translation>%1 slider</translation>
    </message>
    <message>
        <source>%1 减小</source>
        <translation>%1 down</translation>
    </message>
    <message>
        <source>%1 增大</source>
        <translation>%1 up</translation>
    </message>
    <message>
        <source>文件菜单</source>
        <translation>File menu</translation>
    </message>
    <message>
        <source>选项菜单</source>
        <translation>Options menu</translation>
    </message>
    <message>
        <source>数据加密</source>
        <translation>Data encryption</translation>
    </message>
    <message>
        <source>最小化窗口</source>
        <translation>Minimize window</translation>
    </message>
    <message>
        <source>最大化窗口</source>
        <translation>Maximize window</translation>
    </message>
    <message>
        <source>关闭窗口</source>
        <translation>Close window</translation>
    </message>
    <message>
        <source>主页页面</source>
        <translation>Home page</translation>
    </message>
    <message>
        <source>EQ页面</source>
        <translation>EQ page</translation>
    </message>
    <message>
        <source>延时页面</source>
        <translation>Delay page</translation>
    </message>
    <message>
        <source>合频页面</source>
        <translation>Mixer page</translation>
    </message>
    <message>
        <source>调音B</source>
        <translation>Tuning B</translation>
    </message>
    <message>
        <source>调音A</source>
        <translation>Tuning A</translation>
    </message>
    <message>
        <source>复制到另一组调音</source>
        <translation>Copy tuning to the other side</translation>
    </message>
    <message>
        <source>总音量</source>
        <translation>Master volume</translation>
    </message>
    <message>
        <source>总音量静音</source>
        <translation>Master mute</translation>
    </message>
    <message>
        <source>USB连接</source>
        <translation>USB connection</translation>
    </message>
    <message>
        <source>温度</source>
        <translation>Temperature</translation>
    </message>
    <message>
        <source>主音源：%1</source>
        <translation>Main source: %1</translation>
    </message>
    <message>
        <source>辅助音源：%1</source>
        <translation>Mix source: %1</translation>
    </message>
    <message>
        <source>主音源衰减量</source>
        <translation>Main source attenuation</translation>
    </message>
    <message>
        <source>系统预设</source>
        <translation>System preset</translation>
    </message>
    <message>
        <source>调用或保存预置</source>
        <translation>Recall or store presets</translation>
    </message>
    <message>
        <source>预置位%1</source>
        <translation>Preset slot %1</translation>
    </message>
    <message>
        <source>选择%1</source>
        <translation>Select %1</translation>
    </message>
    <message>
        <source>%1 静音</source>
        <translation>%1 mute</translation>
    </message>
    <message>
        <source>%1 扬声器类型</source>
        <translation>%1 speaker role</translation>
    </message>
    <message>
        <source>显示%1曲线</source>
        <translation>Show %1 curve</translation>
    </message>
    <message>
        <source>%1 均衡曲线</source>
        <translation>%1 EQ curve</translation>
    </message>
    <message>
        <source>%1 波段%2 频率</source>
        <translation>%1 band %2 frequency</translation>
    </message>
    <message>
        <source>%1 波段%2 Q值</source>
        <translation>%1 band %2 Q</translation>
    </message>
    <message>
        <source>%1 波段%2 增益</source>
        <translation>%1 band %2 gain</translation>
    </message>
    <message>
        <source>%1 波段%2 直通</source>
        <translation>%1 band %2 bypass</translation>
    </message>
    <message>
        <source>%1 低通滤波器关闭</source>
        <translation>%1 low-pass filter off</translation>
    </message>
    <message>
        <source>%1 高通滤波器关闭</source>
        <translation>%1 high-pass filter off</translation>
    </message>
    <message>
        <source>%1 低通滤波器类型</source>
        <translation>%1 low-pass filter type</translation>
    </message>
    <message>
        <source>%1 高通滤波器类型</source>
        <translation>%1 high-pass filter type</translation>
    </message>
    <message>
        <source>%1 低通滤波器频率</source>
        <translation>%1 low-pass filter frequency</translation>
    </message>
    <message>
        <source>%1 高通滤波器频率</source>
        <translation>%1 high-pass filter frequency</translation>
    </message>
    <message>
        <source>%1 低通滤波器斜率</source>
        <translation>%1 low-pass filter slope</translation>
    </message>
    <message>
        <source>%1 高通滤波器斜率</source>
        <translation>%1 high-pass filter slope</translation>
    </message>
    <message>
        <source>%1 通道增益</source>
        <translation>%1 channel gain</translation>
    </message>
    <message>
        <source>%1 反相</source>
        <translation>%1 inverted polarity</translation>
    </message>
    <message>
        <source>%1 相位</source>
        <translation>%1 phase</translation>
    </message>
    <message>
        <source>左右联调</source>
        <translation>Left/right link</translation>
    </message>
    <message>
        <source>锁定输出配置</source>
        <translation>Lock output configuration</translation>
    </message>
    <message>
        <source>重置输出配置</source>
        <translation>Reset output configuration</translation>
    </message>
    <message>
        <source>直通所有均衡</source>
        <translation>Bypass all EQ</translation>
    </message>
    <message>
        <source>EQ增益步径</source>
        <translation>EQ gain step</translation>
    </message>
    <message>
        <source>%1 延时</source>
        <translation>%1 delay</translation>
    </message>
    <message>
        <source>%1 延时（毫秒）</source>
        <translation>%1 delay (ms)</translation>
    </message>
    <message>
        <source>%1 延时（厘米）</source>
        <translation>%1 delay (cm)</translation>
    </message>
    <message>
        <source>%1 延时（英寸）</source>
        <translation>%1 delay (inch)</translation>
    </message>
    <message>
        <source>%1 延时群组%2</source>
        <translation>%1 delay group %2</translation>
    </message>
    <message>
        <source>%1 不加入延时群组</source>
        <translation>%1 no delay group</translation>
    </message>
    <message>
        <source>%1 扬声器静音</source>
        <translation>%1 speaker mute</translation>
    </message>
    <message>
        <source>合频输入模式</source>
        <translation>Mixer input mode</translation>
    </message>
    <message>
        <source>%1 到 %2 电平</source>
        <translation>%1 to %2 level</translation>
    </message>
    <message>
        <source>关闭对话框</source>
        <translation>Close dialog</translation>
    </message>
    <message>
        <source>%1 当前选择</source>
        <translation>%1 current choice</translation>
    </message>
</context>
<context>
    <name>ControlTips</name>
    <message>
        <source>把左右成对的输出联在一起，调一边时另一边跟着改变。</source>
        <translation>Links each left/right pair of outputs, so that an edit of one side changes the other too.</translation>
    </message>
    <message>
        <source>锁定输出配置，锁定后不能再更改各输出的扬声器类型。</source>
        <translation>Locks the output map: the outputs&apos; speaker types cannot be changed until it is unlocked.</translation>
    </message>
    <message>
        <source>重新设置各输出的扬声器类型，会改变功放的输出模式。</source>
        <translation>Sets the outputs&apos; speaker types again, which changes the amplifier&apos;s output mode.</translation>
    </message>
    <message>
        <source>让当前输出的所有均衡段暂时不起作用，再按一次恢复。</source>
        <translation>Bypasses every EQ band of the output shown; press again to bring them back.</translation>
    </message>
    <message>
        <source>导入或导出滤波器列表，加载测量结果，或自动拟合到目标曲线。</source>
        <translation>Imports or exports a filter list, loads a measurement or fits the bands to a target curve.</translation>
    </message>
    <message>
        <source>这一段的中心频率（Hz），输入后按回车生效。</source>
        <translation>This band&apos;s centre frequency in Hz; a typed value takes effect with Enter.</translation>
    </message>
    <message>
        <source>这一段的Q值：越大，影响的频率范围越窄。</source>
        <translation>This band&apos;s Q: the higher it is, the narrower the range of frequencies it affects.</translation>
    </message>
    <message>
        <source>这一段在中心频率上的提升或衰减（dB）。</source>
        <translation>This band&apos;s boost or cut at its centre frequency, in dB.</translation>
    </message>
    <message>
        <source>让这一段不起作用，它的设置保留。</source>
        <translation>Bypasses this band; its settings are kept.</translation>
    </message>
    <message>
        <source>把当前输出的所有均衡段恢复为默认值。</source>
        <translation>Returns every EQ band of the output shown to its default.</translation>
    </message>
</context>
<context>
    <name>EQFilter</name>
    <message>
        <source>关闭</source>
        <translation>OFF</translation>
    </message>
</context>
<context>
    <name>Gallery</name>
    <message>
        <source>文件</source>
        <translation>File</translation>
    </message>
    <message>
        <source>选项</source>
        <translation>Option</translation>
    </message>
    <message>
        <source>直通均衡</source>
        <translation>EQ Bypass</translation>
    </message>
    <message>
        <source>重置均衡</source>
        <translation>Reset EQ</translation>
    </message>
    <message>
        <source>自定义系统</source>
        <translation>Custom</translation>
    </message>
    <message>
        <source>两分频系统</source>
        <translation>Two-way</translation>
    </message>
    <message>
        <source>三分频系统</source>
        <translation>Three-way</translation>
    </message>
    <message>
        <source>按钮</source>
        <translation>Buttons</translation>
    </message>
    <message>
        <source>总音量</source>
        <translation>Master volume</translation>
    </message>
    <message>
        <source>延时</source>
        <translation>Delay</translation>
    </message>
    <message>
        <source>秒</source>
        <translation>s</translation>
    </message>
    <message>
        <source>关机延时</source>
        <translation>Shutdown delay</translation>
    </message>
    <message>
        <source>混音</source>
        <translation>Mix</translation>
    </message>
    <message>
        <source>衰减</source>
        <translation>Attenuation</translation>
    </message>
    <message>
        <source>滑块</source>
        <translation>Sliders</translation>
    </message>
    <message>
        <source>频率</source>
        <translation>Freq</translation>
    </message>
    <message>
        <source>Q值</source>
        <translation>Q</translation>
    </message>
    <message>
        <source>增益</source>
        <translation>Gain</translation>
    </message>
    <message>
        <source>斜率</source>
        <translation>Slope</translation>
    </message>
    <message>
        <source>我的音效</source>
        <translation>My preset</translation>
    </message>
    <message>
        <source>数值</source>
        <translation>Values</translation>
    </message>
    <message>
        <source>未连接设备</source>
        <translation>No device connected</translation>
    </message>
    <message>
        <source>确定恢复出厂设置？</source>
        <translation>Are you sure you wan&apos;t to restore the Factory settings?</translation>
    </message>
    <message>
        <source>密码错误</source>
        <translation>Wrong password</translation>
    </message>
    <message>
        <source>固件更新失败</source>
        <translation>Firmware update failed</translation>
    </message>
    <message>
        <source>固件更新成功</source>
        <translation>Firmware update succeeded</translation>
    </message>
    <message>
        <source>USB连接已断开</source>
        <translation>USB disconnected!</translation>
    </message>
    <message>
        <source>重置系统后会改变功放输出模式，请确认重置系统后的高音扬声器通道与当前系统一致后，增大音量进行聆听，以免烧毁喇叭。</source>
        <translation>After resetting the system, the output mode of the power amplifier will be changed. Please make sure that the tweeter channel after resetting the system is consistent with the current system, and then increase the volume for listening to avoid burning the speakers.</translation>
    </message>
    <message>
        <source>连接失败</source>
        <translation>Connection failure</translation>
    </message>
    <message>
        <source>确定锁定输出配置?</source>
        <translation>Are you sure you wan&apos;t to lock the output configuration?</translation>
    </message>
</context>
<context>
    <name>LineLegend</name>
    <message>
        <source>测量</source>
        <translation>Measurement</translation>
    </message>
    <message>
        <source>预计结果</source>
        <translation>Predicted</translation>
    </message>
</context>
<context>
    <name>MCUPreset_Load_Save_Dlg</name>
    <message>
        <source>未连接设备</source>
        <translation>No device connected</translation>
    </message>
</context>
<context>
    <name>MixerInputs</name>
    <message>
        <source>高电平%1</source>
        <translation>Hi.Level %1</translation>
    </message>
    <message>
        <source>低电平%1</source>
        <translation>AUX %1</translation>
    </message>
    <message>
        <source>数字左</source>
        <translation>SPDIF-L</translation>
    </message>
    <message>
        <source>数字右</source>
        <translation>SPDIF-R</translation>
    </message>
    <message>
        <source>蓝牙左</source>
        <translation>BT-L</translation>
    </message>
    <message>
        <source>蓝牙右</source>
        <translation>BT-R</translation>
    </message>
</context>
<context>
    <name>OptionsMenuBtn</name>
    <message>
        <source>固件更新</source>
        <translation>Firmware update</translation>
    </message>
    <message>
        <source>噪声门限</source>
        <translation>Noise threshold</translation>
    </message>
    <message>
        <source>内置功放</source>
        <translation>Built-in AMP</translation>
    </message>
    <message>
        <source>恢复出厂设置</source>
        <translation>Restore factory settings</translation>
    </message>
    <message>
        <source>关机延时</source>
        <translation>Shutdown delay</translation>
    </message>
    <message>
        <source>语言</source>
        <translation>Language</translation>
    </message>
    <message>
        <source>中文</source>
        <translation>Chinese</translation>
    </message>
    <message>
        <source>英文</source>
        <translation>English</translation>
    </message>
    <message>
        <source>关于</source>
        <translation>About</translation>
    </message>
</context>
<context>
    <name>OutputLinkStore</name>
    <message>
        <source>由于输出配置已改变，此处理器的左右联调和输出配置锁定无法恢复。</source>
        <translation>The L/R Sync and output configuration lock of this processor could not be restored because its outputs have changed.</translation>
    </message>
</context>
<context>
    <name>PresetDocument</name>
    <message>
        <source>音效信息缺失</source>
        <translation>Missing sound effect information</translation>
    </message>
    <message>
        <source>非整机音效文件</source>
        <translation>Not All Presets</translation>
    </message>
    <message>
        <source>非单机音效文件</source>
        <translation>Not PC Preset</translation>
    </message>
    <message>
        <source>非型号%1的音效文件</source>
        <translation>Not a sound effect file for model %1</translation>
    </message>
    <message>
        <source>无有效系统数据</source>
        <translation>No valid system data available</translation>
    </message>
    <message>
        <source>无有效音效数据</source>
        <translation>No valid sound effect data available</translation>
    </message>
    <message>
        <source>第%1组预置音效数据读取失败</source>
        <translation>Failed to read preset for group %1</translation>
    </message>
    <message>
        <source>无音效名称数据</source>
        <translation>No sound effect name data</translation>
    </message>
    <message>
        <source>无输入音效数据</source>
        <translation>No input sound effect data</translation>
    </message>
    <message>
        <source>无输出音效数据</source>
        <translation>No output sound effect data</translation>
    </message>
</context>
<context>
    <name>PresetFileBtn</name>
    <message>
        <source>加载电脑上场景文件</source>
        <translation>Load PC Preset</translation>
    </message>
    <message>
        <source>另存为电脑上场景文件</source>
        <translation>Save as PC Preset</translation>
    </message>
    <message>
        <source>加载整机场景</source>
        <translation>Load All Presets</translation>
    </message>
    <message>
        <source>保存整机场景</source>
        <translation>Save All Presets</translation>
    </message>
    <message>
        <source>保存场景成功</source>
        <translation>Save as PC Preset Success</translation>
    </message>
    <message>
        <source>另存为电脑上场景保存错误</source>
        <translation>Save as PC Preset error</translation>
    </message>
    <message>
        <source>保存整机场景成功</source>
        <translation>Save All Presets Success</translation>
    </message>
    <message>
        <source>保存整机场景错误</source>
        <translation>Save All Presets Error</translation>
    </message>
    <message>
        <source>文件已损坏或不是场景文件，无法读取</source>
        <translation>The file is damaged or is not a preset file, and cannot be read</translation>
    </message>
</context>
<context>
    <name>PresetNames</name>
    <message>
        <source>自定义</source>
        <translation>Custom</translation>
    </message>
</context>
<context>
    <name>SpeakerRole</name>
    <message>
        <source>空</source>
        <translation>Null</translation>
    </message>
    <message>
        <source>前左高频</source>
        <translation>F/L-Tweeter</translation>
    </message>
    <message>
        <source>前左中频</source>
        <translation>F/L-Midrange</translation>
    </message>
    <message>
        <source>前左低频</source>
        <translation>F/L-Subwoofer</translation>
    </message>
    <message>
        <source>前左中高</source>
        <translation>F/L-M &amp;&amp; T</translation>
    </message>
    <message>
        <source>前左中低</source>
        <translation>F/L-Woofer</translation>
    </message>
    <message>
        <source>前左全频</source>
        <translation>F/L-Full-range</translation>
    </message>
    <message>
        <source>前右高频</source>
        <translation>F/R-Tweeter</translation>
    </message>
    <message>
        <source>前右中频</source>
        <translation>F/R-Midrange</translation>
    </message>
    <message>
        <source>前右低频</source>
        <translation>F/R-Subwoofer</translation>
    </message>
    <message>
        <source>前右中高</source>
        <translation>F/R-M &amp;&amp; T</translation>
    </message>
    <message>
        <source>前右中低</source>
        <translation>F/R-Woofer</translation>
    </message>
    <message>
        <source>前右全频</source>
        <translation>F/R-Full-range</translation>
    </message>
    <message>
        <source>后左高频</source>
        <translation>R/L-Tweeter</translation>
    </message>
    <message>
        <source>后左低频</source>
        <translation>R/L-Subwoofer</translation>
    </message>
    <message>
        <source>后左全频</source>
        <translation>R/L-Full-range</translation>
    </message>
    <message>
        <source>后右高频</source>
        <translation>R/R-Tweeter</translation>
    </message>
    <message>
        <source>后右低频</source>
        <translation>R/R-Subwoofer</translation>
    </message>
    <message>
        <source>后右全频</source>
        <translation>R/R-Full-range</translation>
    </message>
    <message>
        <source>前中置高频</source>
        <translation>F/C-Tweeter</translation>
    </message>
    <message>
        <source>前中置中频</source>
        <translation>F/C-Midrange</translation>
    </message>
    <message>
        <source>后中置高频</source>
        <translation>R/C-Tweeter</translation>
    </message>
    <message>
        <source>左超低频</source>
        <translation>L-Subwoofer</translation>
    </message>
    <message>
        <source>右超低频</source>
        <translation>R-Subwoofer</translation>
    </message>
    <message>
        <source>超低频</source>
        <translation>C-Subwoofer</translation>
    </message>
    <message>
        <source>后左中频</source>
        <translation>R/L-Midrange</translation>
    </message>
    <message>
        <source>后右中频</source>
        <translation>R/R-Midrange</translation>
    </message>
    <message>
        <source>左环绕</source>
        <translation>L-Surround</translation>
    </message>
    <message>
        <source>右环绕</source>
        <translation>R-Surround</translation>
    </message>
    <message>
        <source>后中置中频</source>
        <translation>R/C-Midrange</translation>
    </message>
    <message>
        <source>后左中低</source>
        <translation>R/L-Woofer</translation>
    </message>
    <message>
        <source>后右中低</source>
        <translation>R/R-Woofer</translation>
    </message>
</context>
<context>
    <name>ValueKind</name>
    <message>
        <source>Q值</source>
        <translation>Q</translation>
    </message>
    <message>
        <source>EQ频率</source>
        <translation>EQ frequency</translation>
    </message>
    <message>
        <source>EQ增益</source>
        <translation>EQ gain</translation>
    </message>
    <message>
        <source>通道音量</source>
        <translation>Channel volume</translation>
    </message>
    <message>
        <source>延时</source>
        <translation>Delay</translation>
    </message>
    <message>
        <source>高低通频率</source>
        <translation>Crossover frequency</translation>
    </message>
    <message>
        <source>主音量</source>
        <translation>Master volume</translation>
    </message>
    <message>
        <source>混音</source>
        <translation>Mix</translation>
    </message>
    <message>
        <source>低音相位</source>
        <translation>Bass phase</translation>
    </message>
    <message>
        <source>Pos数据错误：</source>
        <translation> Pos data error: </translation>
    </message>
    <message>
        <source>检测到数据错误！</source>
        <translation>Data error detected!</translation>
    </message>
    <message>
        <source>关闭</source>
        <translation>OFF</translation>
    </message>
</context>
<context>
    <name>vqd::AMPDialog</name>
    <message>
        <source>内置功放</source>
        <translation>Built-in AMP</translation>
    </message>
    <message>
        <source>功放开关</source>
        <translation>Amplifier switch</translation>
    </message>
    <message>
        <source>开</source>
        <translation>On</translation>
    </message>
    <message>
        <source>关</source>
        <translation>Off</translation>
    </message>
</context>
<context>
    <name>vqd::AbSwitch</name>
    <message>
        <source>A/B 比较：点击另一组或按 F5 切换，处理器随即播放该组调音。</source>
        <translation>A/B comparison: click the other side or press F5 to switch; the processor plays that tuning at once.</translation>
    </message>
    <message>
        <source>把正在播放的调音复制到另一组，从它开始比较。</source>
        <translation>Copy the tuning now playing to the other side, to start a comparison from it.</translation>
    </message>
    <message>
        <source>数据已加密，不能切换A/B。</source>
        <translation>The data is locked: A/B cannot be switched.</translation>
    </message>
</context>
<context>
    <name>vqd::AboutDlg</name>
    <message>
        <source>关于</source>
        <translation>About</translation>
    </message>
    <message>
        <source>软件版本：</source>
        <translation>Software version:</translation>
    </message>
    <message>
        <source>设备版本：</source>
        <translation>Device version:</translation>
    </message>
    <message>
        <source>© 2026 Norvale Audio. 保留所有权利。</source>
        <translation>© 2026 Norvale Audio. All rights reserved.</translation>
    </message>
</context>
<context>
    <name>vqd::AdvDlg</name>
    <message>
        <source>噪声门限设置</source>
        <translation>Input noise threshold set</translation>
    </message>
    <message>
        <source>系统噪声门限：</source>
        <translation>Noise threshold:</translation>
    </message>
    <message>
        <source>关闭</source>
        <translation>OFF</translation>
    </message>
</context>
<context>
    <name>vqd::AudioMix</name>
    <message>
        <source>辅助音源选择</source>
        <translation>Mix  source selection</translation>
    </message>
</context>
<context>
    <name>vqd::AudioSetDlg</name>
    <message>
        <source>主音源选择</source>
        <translation>Main source selection</translation>
    </message>
    <message>
        <source>主音源衰减量</source>
        <translation>Main source attenuation</translation>
    </message>
</context>
<context>
    <name>vqd::CH_Map_Button</name>
    <message>
        <source>空</source>
        <translation>Null</translation>
    </message>
    <message>
        <source>高频</source>
        <translation>Tweeter</translation>
    </message>
    <message>
        <source>中频</source>
        <translation>Midrange</translation>
    </message>
    <message>
        <source>低频</source>
        <translation>Subwoofer</translation>
    </message>
    <message>
        <source>中高频</source>
        <translation>Midrange Tweeter</translation>
    </message>
    <message>
        <source>中低频</source>
        <translation>Woofer</translation>
    </message>
    <message>
        <source>全频</source>
        <translation>Full-range</translation>
    </message>
    <message>
        <source>前置</source>
        <translation>Front</translation>
    </message>
    <message>
        <source>左</source>
        <translation>Left</translation>
    </message>
    <message>
        <source>右</source>
        <translation>Right</translation>
    </message>
    <message>
        <source>后置</source>
        <translation>Rear</translation>
    </message>
    <message>
        <source>中置</source>
        <translation>Center</translation>
    </message>
    <message>
        <source>超低</source>
        <translation>Subwoofer</translation>
    </message>
    <message>
        <source>环绕</source>
        <translation>Surround</translation>
    </message>
</context>
<context>
    <name>vqd::CH_OutRoute</name>
    <message>
        <source>已联调</source>
        <translation>Linked</translation>
    </message>
</context>
<context>
    <name>vqd::Channel_LineDlg</name>
    <message>
        <source>EQ增益步径</source>
        <translation>EQ step</translation>
    </message>
</context>
<context>
    <name>vqd::DataCommunication</name>
    <message>
        <source>连接Usb</source>
        <translation>Connecting USB</translation>
    </message>
    <message>
        <source>擦除中...</source>
        <translation>Erasing...</translation>
    </message>
</context>
<context>
    <name>vqd::DelayOFFDlg</name>
    <message>
        <source>关机延时</source>
        <translation>Shutdown delay</translation>
    </message>
    <message>
        <source>关机延时：</source>
        <translation>Shutdown delay:</translation>
    </message>
    <message>
        <source>秒</source>
        <translation>s</translation>
    </message>
</context>
<context>
    <name>vqd::EQForm</name>
    <message>
        <source>图示均衡</source>
        <translation>Graphic EQ</translation>
    </message>
    <message>
        <source>参量均衡</source>
        <translation>Parametric EQ</translation>
    </message>
    <message>
        <source>重置均衡</source>
        <translation>Reset EQ</translation>
    </message>
    <message>
        <source>联调</source>
        <translation>L/R Sync</translation>
    </message>
    <message>
        <source>重置</source>
        <translation>Reset</translation>
    </message>
    <message>
        <source>波段</source>
        <translation>Band</translation>
    </message>
    <message>
        <source>频率</source>
        <translation>Freq</translation>
    </message>
    <message>
        <source>Q值</source>
        <translation>Q</translation>
    </message>
    <message>
        <source>增益</source>
        <translation>Gain</translation>
    </message>
    <message>
        <source>直通</source>
        <translation>Bypass</translation>
    </message>
    <message>
        <source>已锁定</source>
        <translation>Locked</translation>
    </message>
    <message>
        <source>锁定</source>
        <translation>Lock</translation>
    </message>
    <message>
        <source>直通均衡</source>
        <translation>EQ Bypass</translation>
    </message>
    <message>
        <source>恢复均衡</source>
        <translation>EQ Restore</translation>
    </message>
    <message>
        <source>确定参量均衡转为图示均衡？
（所有设置将会丢失）</source>
        <translation>Switch from parametric EQ to graphic EQ?
(All settings will be lost)</translation>
    </message>
    <message>
        <source>确定图示均衡转为参量均衡？
（所有设置将会丢失）</source>
        <translation>Switch from graphic EQ to parametric EQ?
(All settings will be lost)</translation>
    </message>
    <message>
        <source>确定直通所有均衡?</source>
        <translation>Are you sure you wan&apos;t to Bypass all EQ?</translation>
    </message>
    <message>
        <source>确定恢复所有均衡?</source>
        <translation>Are you sure you wan&apos;t to Restore all EQ?</translation>
    </message>
    <message>
        <source>确定重置所有均衡？</source>
        <translation>Resetting the EQ will erase all settings.
Do you wan&apos;t to continue？</translation>
    </message>
    <message>
        <source>没有左右通道可以联调</source>
        <translation>No L/R Sync tuning</translation>
    </message>
    <message>
        <source>确定解锁输出配置?</source>
        <translation>Are you sure you wan&apos;t to unlock the output configuration?</translation>
    </message>
    <message>
        <source>确定锁定输出配置?</source>
        <translation>Are you sure you wan&apos;t to lock the output configuration?</translation>
    </message>
    <message>
        <source>所有输出配置为空，输出配置不能锁定。</source>
        <translation>Output configuration could not be locked (All output configuration is empty)</translation>
    </message>
    <message>
        <source>重置系统后会改变功放输出模式，请确认重置系统后的高音扬声器通道与当前系统一致后，增大音量进行聆听，以免烧毁喇叭。</source>
        <translation>After resetting the system, the output mode of the power amplifier will be changed. Please make sure that the tweeter channel after resetting the system is consistent with the current system, and then increase the volume for listening to avoid burning the speakers.</translation>
    </message>
</context>
<context>
    <name>vqd::EditHistory</name>
    <message>
        <source>撤销</source>
        <translation>Undo</translation>
    </message>
    <message>
        <source>重做</source>
        <translation>Redo</translation>
    </message>
    <message>
        <source>数据已加密，不能撤销或重做。</source>
        <translation>The data is locked: nothing can be undone or redone.</translation>
    </message>
    <message>
        <source>调音已从处理器重新读取，之前的编辑已不能撤销。</source>
        <translation>The tuning was read from the processor again: the edits before that can no longer be undone.</translation>
    </message>
    <message>
        <source>已切换A/B：切换之前的编辑属于另一组调音，已不能撤销。</source>
        <translation>A/B was switched: the edits before the switch belong to the other tuning and can no longer be undone.</translation>
    </message>
    <message>
        <source>这一步会重写处理器中的整机数据（包括六个预置），请先连接设备。</source>
        <translation>This step rewrites the whole processor, its six presets included: connect the device first.</translation>
    </message>
    <message>
        <source>主音源</source>
        <translation>Main source</translation>
    </message>
    <message>
        <source>辅助音源</source>
        <translation>Mix source</translation>
    </message>
    <message>
        <source>内置功放</source>
        <translation>Built-in AMP</translation>
    </message>
    <message>
        <source>噪声门限</source>
        <translation>Noise threshold</translation>
    </message>
    <message>
        <source>关机延时</source>
        <translation>Shutdown delay</translation>
    </message>
    <message>
        <source>系统设置</source>
        <translation>System settings</translation>
    </message>
    <message>
        <source>%1 均衡模式</source>
        <translation>%1 EQ mode</translation>
    </message>
    <message>
        <source>%1 其他设置</source>
        <translation>%1 other settings</translation>
    </message>
    <message>
        <source>整机载入（包括六个预置）</source>
        <translation>whole-machine load (six slots included)</translation>
    </message>
    <message>
        <source>撤销：%1</source>
        <translation>Undo: %1</translation>
    </message>
    <message>
        <source>重做：%1</source>
        <translation>Redo: %1</translation>
    </message>
</context>
<context>
    <name>vqd::EncryPwd_Dlg</name>
    <message>
        <source>解密</source>
        <translation>Decryption</translation>
    </message>
    <message>
        <source>加密</source>
        <translation>Encryption</translation>
    </message>
    <message>
        <source>密码：</source>
        <translation>Password:</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>密码不能为空</source>
        <translation>Password cannot be blank</translation>
    </message>
    <message>
        <source>请输入六位密码</source>
        <translation>Please enter a password of 6 letters or digits</translation>
    </message>
    <message>
        <source>密码错误</source>
        <translation>Wrong password</translation>
    </message>
    <message>
        <source>清空数据会将全部12路输出恢复为其扬声器类型的默认设置（均衡、分频、增益、延时、相位和混音全部丢失），并解除加密。
确定清空吗？</source>
        <translation>Clearing resets all 12 outputs to the defaults of their speaker roles (EQ, crossovers, gain, delay, phase and mixer settings are all lost) and removes the lock.
Clear the data?</translation>
    </message>
    <message>
        <source>密码为6位字母或数字，区分大小写。</source>
        <translation>6 letters or digits; upper and lower case differ.</translation>
    </message>
    <message>
        <source>确认密码：</source>
        <translation>Confirm password:</translation>
    </message>
    <message>
        <source>清空数据…</source>
        <translation>Clear data…</translation>
    </message>
    <message>
        <source>两次输入的密码不一致，请再次输入。</source>
        <translation>The two passwords differ. Please type it again.</translation>
    </message>
</context>
<context>
    <name>vqd::EqFitDlg</name>
    <message>
        <source>拟合到目标</source>
        <translation>Fit to target</translation>
    </message>
    <message>
        <source>目标</source>
        <translation>Target</translation>
    </message>
    <message>
        <source>平坦</source>
        <translation>Flat</translation>
    </message>
    <message>
        <source>目标文件…</source>
        <translation>Target file…</translation>
    </message>
    <message>
        <source>频率范围</source>
        <translation>Range</translation>
    </message>
    <message>
        <source>最大提升</source>
        <translation>Max boost</translation>
    </message>
    <message>
        <source>频段数</source>
        <translation>Bands</translation>
    </message>
    <message>
        <source>图示均衡的31个固定频段都参与拟合，只调整增益。</source>
        <translation>A graphic EQ fits all its 31 fixed bands; only their gains change.</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>应用</source>
        <translation>Apply</translation>
    </message>
    <message>
        <source>选择目标曲线</source>
        <translation>Choose a target curve</translation>
    </message>
    <message>
        <source>测量文件 (*.txt *.csv *.frd);;所有文件 (*)</source>
        <translation>Measurements (*.txt *.csv *.frd);;All files (*)</translation>
    </message>
    <message>
        <source>无法读取目标文件：%1: %2</source>
        <translation>Cannot read the target file: %1: %2</translation>
    </message>
    <message>
        <source>频率范围为空：起点须低于终点。</source>
        <translation>The range is empty: its start must lie below its end.</translation>
    </message>
    <message>
        <source>测量没有覆盖所选的频率范围。</source>
        <translation>The measurement does not cover the chosen range.</translation>
    </message>
    <message>
        <source>现在</source>
        <translation>Now</translation>
    </message>
    <message>
        <source>均衡</source>
        <translation>EQ</translation>
    </message>
    <message>
        <source>拟合后</source>
        <translation>Fitted</translation>
    </message>
    <message>
        <source>正在拟合…</source>
        <translation>Fitting…</translation>
    </message>
    <message>
        <source>图示均衡的31个频段</source>
        <translation>The graphic EQ&apos;s 31 bands</translation>
    </message>
    <message>
        <source>使用 %1 个频段</source>
        <translation>%1 bands used</translation>
    </message>
    <message>
        <source>：范围内与目标的剩余偏差为均方根 %1 dB，最大 %2 dB。应用前可继续调整。</source>
        <translation>: remaining error from the target within the range %1 dB rms, %2 dB at most. Adjust the limits before applying if you like.</translation>
    </message>
    <message>
        <source>频率范围下限</source>
        <translation>Frequency range from</translation>
    </message>
    <message>
        <source>频率范围上限</source>
        <translation>Frequency range to</translation>
    </message>
</context>
<context>
    <name>vqd::FilterExportDlg</name>
    <message>
        <source>导出滤波器</source>
        <translation>Export filters</translation>
    </message>
    <message>
        <source>格式</source>
        <translation>Format</translation>
    </message>
    <message>
        <source>Equalizer APO / AutoEQ 文本</source>
        <translation>Equalizer APO / AutoEQ text</translation>
    </message>
    <message>
        <source>测量软件的滤波器设置文本</source>
        <translation>Filter settings of a measurement program</translation>
    </message>
    <message>
        <source>双二阶系数（48 kHz）</source>
        <translation>Biquad coefficients (48 kHz)</translation>
    </message>
    <message>
        <source>复制</source>
        <translation>Copy</translation>
    </message>
    <message>
        <source>保存…</source>
        <translation>Save…</translation>
    </message>
    <message>
        <source>已复制到剪贴板。</source>
        <translation>Copied to the clipboard.</translation>
    </message>
    <message>
        <source>文本文件 (*.txt);;所有文件 (*)</source>
        <translation>Text files (*.txt);;All files (*)</translation>
    </message>
    <message>
        <source>保存失败：%1: %2</source>
        <translation>Not saved: %1: %2</translation>
    </message>
    <message>
        <source>已保存：%1</source>
        <translation>Saved: %1</translation>
    </message>
    <message>
        <source>导出的滤波器文本</source>
        <translation>Exported filter text</translation>
    </message>
</context>
<context>
    <name>vqd::FilterImportDlg</name>
    <message>
        <source>导入滤波器</source>
        <translation>Import filters</translation>
    </message>
    <message>
        <source>APO 声道</source>
        <translation>APO channel</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>应用</source>
        <translation>Apply</translation>
    </message>
    <message>
        <source>及其联动输出</source>
        <translation>and its linked outputs</translation>
    </message>
    <message>
        <source>第 %1 行：</source>
        <translation>line %1: </translation>
    </message>
    <message>
        <source>无法导入：%1%2。未作任何更改。</source>
        <translation>Cannot import: %1%2. Nothing was changed.</translation>
    </message>
    <message>
        <source>第 %1 行 %2 Hz %3 dB Q %4  →  频段 %5：%6 Hz %7 dB Q %8</source>
        <translation>line %1 %2 Hz %3 dB Q %4  →  band %5: %6 Hz %7 dB Q %8</translation>
    </message>
    <message>
        <source>宁克-锐</source>
        <translation>Linkwitz-Riley</translation>
    </message>
    <message>
        <source>贝塞尔</source>
        <translation>Bessel</translation>
    </message>
    <message>
        <source>巴特沃斯</source>
        <translation>Butterworth</translation>
    </message>
    <message>
        <source>第 %1 行  →  %2：%3 Hz %4 %5 dB/oct</source>
        <translation>line %1  →  %2: %3 Hz %4 %5 dB/oct</translation>
    </message>
    <message>
        <source>高通</source>
        <translation>high-pass</translation>
    </message>
    <message>
        <source>低通</source>
        <translation>low-pass</translation>
    </message>
    <message>
        <source>第 %1 行 前级 %2 dB  →  通道增益 %3 dB</source>
        <translation>line %1 preamp %2 dB  →  channel gain %3 dB</translation>
    </message>
    <message>
        <source>滤波器列表</source>
        <translation>Filter list</translation>
    </message>
    <message>
        <source>处理器</source>
        <translation>Processor</translation>
    </message>
    <message>
        <source>处理器实际响应与列表的最大偏差：%1 dB（%2 Hz），20 Hz – 20 kHz</source>
        <translation>Largest difference of the processor from the list: %1 dB (at %2 Hz), 20 Hz – 20 kHz</translation>
    </message>
    <message>
        <source>导入详情</source>
        <translation>Import details</translation>
    </message>
</context>
<context>
    <name>vqd::HPFForm</name>
    <message>
        <source>空</source>
        <translation>None</translation>
    </message>
    <message>
        <source>宁克-锐</source>
        <translation>Linkwitz-Riley</translation>
    </message>
    <message>
        <source>贝塞尔</source>
        <translation>Bessel</translation>
    </message>
    <message>
        <source>巴特沃斯</source>
        <translation>Butterworth</translation>
    </message>
    <message>
        <source>低通滤波器</source>
        <translation>Low-pass filter</translation>
    </message>
    <message>
        <source>高通滤波器</source>
        <translation>High-pass filter</translation>
    </message>
    <message>
        <source>类型</source>
        <translation>Type</translation>
    </message>
    <message>
        <source>频率</source>
        <translation>Freq</translation>
    </message>
    <message>
        <source>斜率</source>
        <translation>Slope</translation>
    </message>
</context>
<context>
    <name>vqd::KeptTuningDlg</name>
    <message>
        <source>调音不一致</source>
        <translation>Tunings differ</translation>
    </message>
    <message>
        <source>未连接时在本软件中修改的调音与处理器中的调音不同。要把本软件的调音发送到处理器，还是保留处理器的调音？</source>
        <translation>The tuning in this tool was changed while the processor was not connected and differs from the processor&apos;s. Send this tool&apos;s tuning to the processor, or keep the processor&apos;s?</translation>
    </message>
    <message>
        <source>发送本软件的调音</source>
        <translation>Send this tool&apos;s</translation>
    </message>
    <message>
        <source>保留处理器的调音</source>
        <translation>Keep the processor&apos;s</translation>
    </message>
    <message>
        <source>上次发送被中断</source>
        <translation>The last transfer was cut off</translation>
    </message>
    <message>
        <source>上次发送时USB连接断开：处理器已静音，只写入了部分调音数据。本软件仍保存着完整的调音，可以再次发送。</source>
        <translation>USB was disconnected during the last transfer: the processor is muted and holds a partial tuning. This tool still has the whole tuning and can send it again.</translation>
    </message>
    <message>
        <source>再次发送</source>
        <translation>Send again</translation>
    </message>
    <message>
        <source>保持处理器现状</source>
        <translation>Leave as it is</translation>
    </message>
    <message>
        <source>上次保存被中断</source>
        <translation>The last store was cut off</translation>
    </message>
    <message>
        <source>上次保存到预设%1时USB连接断开：该预设只写入了一部分。本软件仍保存着完整的调音，可以再次保存。</source>
        <translation>USB was disconnected while storing preset %1: the preset holds only part of it. This tool still has the whole tuning and can store it again.</translation>
    </message>
    <message>
        <source>再次保存</source>
        <translation>Store again</translation>
    </message>
    <message>
        <source>发送时也会写入六个预设。</source>
        <translation>Sending also writes the six presets.</translation>
    </message>
    <message>
        <source>不同之处（处理器 -&gt; 本软件）：</source>
        <translation>Differences (processor -&gt; this tool):</translation>
    </message>
    <message>
        <source>（无）</source>
        <translation>(none)</translation>
    </message>
    <message>
        <source>不同之处</source>
        <translation>Differences</translation>
    </message>
</context>
<context>
    <name>vqd::LinkController</name>
    <message>
        <source>固件更新失败</source>
        <translation>Firmware update failed</translation>
    </message>
    <message>
        <source>USB连接已断开</source>
        <translation>USB disconnected!</translation>
    </message>
    <message>
        <source>未连接设备</source>
        <translation>No device connected</translation>
    </message>
    <message>
        <source>固件更新完成</source>
        <translation>Firmware update completed</translation>
    </message>
    <message>
        <source>USB连接已断开！处理器已静音，只写入了部分调音数据。重新连接后可以再次发送。</source>
        <translation>USB disconnected! The processor is muted and holds a partial tuning. Connect it again to send the tuning again.</translation>
    </message>
    <message>
        <source>USB连接已断开！预设只写入了一部分。重新连接后可以再次保存。</source>
        <translation>USB disconnected! The preset was only partly stored. Connect the processor again to store it again.</translation>
    </message>
    <message>
        <source>处理器拒绝了请求，USB连接已断开</source>
        <translation>The processor refused a request; the USB link was dropped</translation>
    </message>
</context>
<context>
    <name>vqd::MCUPreset_Load_Save_Dlg</name>
    <message>
        <source>预置音效</source>
        <translation>Preset sound effect</translation>
    </message>
    <message>
        <source>*鼠标右键可删除预置音效。</source>
        <translation>*Presets can be deleted by right click on Mouse.</translation>
    </message>
    <message>
        <source>自定义系统</source>
        <translation>Custom</translation>
    </message>
    <message>
        <source>两分频系统</source>
        <translation>Two-way</translation>
    </message>
    <message>
        <source>三分频系统</source>
        <translation>Three-way</translation>
    </message>
    <message>
        <source>预置</source>
        <translation>Preset </translation>
    </message>
    <message>
        <source>未连接设备</source>
        <translation>No device connected</translation>
    </message>
    <message>
        <source>确定删除预置</source>
        <translation>Are you sure you wan&apos;t to delete Preset </translation>
    </message>
    <message>
        <source>？</source>
        <translation>?</translation>
    </message>
    <message>
        <source>当前切换会改变功放输出模式，请确认重置的高音扬声器通道与当前系统一致后，增大音量进行聆听，以免烧毁喇叭。</source>
        <translation>The current switch will change the output mode of the power amplifier. Please make sure that the reset tweeter channel is consistent with the current system, and then increase the volume for listening to avoid burning the speaker.</translation>
    </message>
</context>
<context>
    <name>vqd::MainGain_Dlg</name>
    <message>
        <source>总音量</source>
        <translation>Master volume</translation>
    </message>
    <message>
        <source>静音</source>
        <translation>Mute</translation>
    </message>
</context>
<context>
    <name>vqd::Msg_LinkCH_Dlg</name>
    <message>
        <source>联调</source>
        <translation>L/R Sync tuning</translation>
    </message>
    <message>
        <source>请选择联调方式</source>
        <translation>Please select tuning mode</translation>
    </message>
    <message>
        <source>通道EQ/音量从左到右复制</source>
        <translation>Copy EQ / Vol(dB) from left to right</translation>
    </message>
    <message>
        <source>通道EQ/音量从右到左复制</source>
        <translation>Copy EQ / Vol(dB) from right to left</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>vqd::OptionsMenuBtn</name>
    <message>
        <source>选项</source>
        <translation>Option</translation>
    </message>
    <message>
        <source>固件更新</source>
        <translation>Firmware update</translation>
    </message>
    <message>
        <source>噪声门限</source>
        <translation>Noise threshold</translation>
    </message>
    <message>
        <source>内置功放</source>
        <translation>Built-in AMP</translation>
    </message>
    <message>
        <source>恢复出厂设置</source>
        <translation>Restore factory settings</translation>
    </message>
    <message>
        <source>关机延时</source>
        <translation>Shutdown delay</translation>
    </message>
    <message>
        <source>关于</source>
        <translation>About</translation>
    </message>
    <message>
        <source>语言</source>
        <translation>Language</translation>
    </message>
    <message>
        <source>确定恢复出厂设置？</source>
        <translation>Are you sure you wan&apos;t to restore the Factory settings?</translation>
    </message>
    <message>
        <source>未连接设备</source>
        <translation>No device connected</translation>
    </message>
    <message>
        <source>键盘快捷键</source>
        <translation>Keyboard shortcuts</translation>
    </message>
</context>
<context>
    <name>vqd::PhaseGainForm</name>
    <message>
        <source>通道设置</source>
        <translation>Channel settings</translation>
    </message>
    <message>
        <source>增益</source>
        <translation>Gain</translation>
    </message>
    <message>
        <source>低音相位</source>
        <translation>Bass phase</translation>
    </message>
    <message>
        <source>相位</source>
        <translation>Phase</translation>
    </message>
    <message>
        <source>反相</source>
        <translation>Inverted</translation>
    </message>
    <message>
        <source>正相</source>
        <translation>Normal</translation>
    </message>
</context>
<context>
    <name>vqd::PlaceholderPage</name>
    <message>
        <source>此页面正在建设中</source>
        <translation>This page is under construction</translation>
    </message>
</context>
<context>
    <name>vqd::PresetFileActions</name>
    <message>
        <source>加载整机场景文件“%1”会重写处理器中的全部调音。</source>
        <translation>Loading the all-presets file “%1” rewrites everything on the processor.</translation>
    </message>
</context>
<context>
    <name>vqd::PresetFileBtn</name>
    <message>
        <source>文件</source>
        <translation>File</translation>
    </message>
</context>
<context>
    <name>vqd::QMsgBox</name>
    <message>
        <source>提示</source>
        <translation>Tip</translation>
    </message>
    <message>
        <source>错误</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>固件更新失败</source>
        <translation>Firmware update failed</translation>
    </message>
    <message>
        <source>固件更新成功</source>
        <translation>Firmware update succeeded</translation>
    </message>
    <message>
        <source>USB连接已断开</source>
        <translation>USB disconnected!</translation>
    </message>
    <message>
        <source>连接失败</source>
        <translation>Connection failure</translation>
    </message>
    <message>
        <source>警告</source>
        <translation>Warning</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>否</source>
        <translation>No</translation>
    </message>
    <message>
        <source>是</source>
        <translation>Yes</translation>
    </message>
    <message>
        <source>跳过</source>
        <translation>Skip</translation>
    </message>
    <message>
        <source>继续</source>
        <translation>Continue</translation>
    </message>
    <message>
        <source>忽略</source>
        <translation>Ignore</translation>
    </message>
    <message>
        <source>恢复出厂</source>
        <translation>Restore</translation>
    </message>
    <message>
        <source>清空</source>
        <translation>Clear</translation>
    </message>
    <message>
        <source>取消 </source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>确认</source>
        <translation>Confirm</translation>
    </message>
    <message>
        <source>重试</source>
        <translation>Retry</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>关闭对话框</source>
        <translation>Close dialog</translation>
    </message>
    <message>
        <source>清空数据</source>
        <translation>Clear data</translation>
    </message>
</context>
<context>
    <name>vqd::RoomEqButton</name>
    <message>
        <source>房间均衡</source>
        <translation>Room EQ</translation>
    </message>
    <message>
        <source>加载测量…</source>
        <translation>Load measurement…</translation>
    </message>
    <message>
        <source>清除测量</source>
        <translation>Clear measurement</translation>
    </message>
    <message>
        <source>加载测量</source>
        <translation>Load measurement</translation>
    </message>
    <message>
        <source>测量文件 (*.txt *.csv *.frd);;所有文件 (*)</source>
        <translation>Measurements (*.txt *.csv *.frd);;All files (*)</translation>
    </message>
    <message>
        <source>无法加载测量文件</source>
        <translation>The measurement file cannot be loaded</translation>
    </message>
    <message>
        <source>导入滤波器…</source>
        <translation>Import filters…</translation>
    </message>
    <message>
        <source>导出滤波器…</source>
        <translation>Export filters…</translation>
    </message>
    <message>
        <source>拟合到目标…</source>
        <translation>Fit to target…</translation>
    </message>
    <message>
        <source>数据已加密，不能修改调音。</source>
        <translation>The data is locked: the tuning cannot be changed.</translation>
    </message>
    <message>
        <source>导入滤波器</source>
        <translation>Import filters</translation>
    </message>
    <message>
        <source>滤波器列表 (*.txt *.cfg);;所有文件 (*)</source>
        <translation>Filter lists (*.txt *.cfg);;All files (*)</translation>
    </message>
    <message>
        <source>无法导入滤波器</source>
        <translation>Cannot import the filters</translation>
    </message>
</context>
<context>
    <name>vqd::SaveDlg</name>
    <message>
        <source>请输入场景名</source>
        <translation>Please enter the preset name</translation>
    </message>
    <message>
        <source>序号</source>
        <translation>No.</translation>
    </message>
    <message>
        <source>：</source>
        <translation>:</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>名称不能为空</source>
        <translation>The name cannot be empty</translation>
    </message>
    <message>
        <source>字符长度错误</source>
        <translation>Character Length Error</translation>
    </message>
    <message>
        <source>处理器保存的名称最多13字节：一个汉字占2字节，一个字母或数字占1字节。</source>
        <translation>The processor keeps at most 13 bytes of a name: a Chinese character takes 2 bytes, a letter or digit 1.</translation>
    </message>
    <message>
        <source>%1/%2 字节</source>
        <translation>%1/%2 bytes</translation>
    </message>
</context>
<context>
    <name>vqd::ShortcutsDlg</name>
    <message>
        <source>加载电脑上的场景文件</source>
        <translation>Load a preset file from the PC</translation>
    </message>
    <message>
        <source>另存为电脑上的场景文件</source>
        <translation>Save as a preset file on the PC</translation>
    </message>
    <message>
        <source>撤销</source>
        <translation>Undo</translation>
    </message>
    <message>
        <source>重做</source>
        <translation>Redo</translation>
    </message>
    <message>
        <source>切换A/B调音</source>
        <translation>Switch between tunings A and B</translation>
    </message>
    <message>
        <source>显示键盘快捷键</source>
        <translation>Show the keyboard shortcuts</translation>
    </message>
    <message>
        <source>在数值框中：按一步增减</source>
        <translation>In a number box: one step up or down</translation>
    </message>
    <message>
        <source>在数值框中：应用输入的数值并转到下一个</source>
        <translation>In a number box: take the typed value and go to the next box</translation>
    </message>
    <message>
        <source>转到下一个控件</source>
        <translation>Go to the next control</translation>
    </message>
    <message>
        <source>打开下拉列表</source>
        <translation>Open a drop-down list</translation>
    </message>
    <message>
        <source>在预设上：删除该预设</source>
        <translation>On a preset: delete it</translation>
    </message>
    <message>
        <source>键盘快捷键</source>
        <translation>Keyboard shortcuts</translation>
    </message>
</context>
<context>
    <name>vqd::SimulatedBadge</name>
    <message>
        <source>模拟处理器</source>
        <translation>Simulated processor</translation>
    </message>
    <message>
        <source>已连接的是模拟处理器（%1），不是真实设备。</source>
        <translation>Connected to the simulated processor (%1), not a real device.</translation>
    </message>
</context>
<context>
    <name>vqd::SingleDelayForm</name>
    <message>
        <source>延时群组</source>
        <translation>Delay group</translation>
    </message>
</context>
<context>
    <name>vqd::SnapshotsDlg</name>
    <message>
        <source>调音快照</source>
        <translation>Tuning snapshots</translation>
    </message>
    <message>
        <source>把现在的调音保存为快照（保存在本电脑上）：</source>
        <translation>Save the tuning as it is now as a snapshot (kept on this PC):</translation>
    </message>
    <message>
        <source>名称</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>备注（可不填）</source>
        <translation>Note (optional)</translation>
    </message>
    <message>
        <source>保存快照</source>
        <translation>Save snapshot</translation>
    </message>
    <message>
        <source>删除</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>恢复</source>
        <translation>Restore</translation>
    </message>
    <message>
        <source>还没有快照。加载预设文件、出厂预设、拟合、清除数据或升级固件之前，会自动保存一个。</source>
        <translation>No snapshots yet. One is saved by itself before a preset file, a factory preset, a fit, a data clear or a firmware upgrade replaces the tuning.</translation>
    </message>
    <message>
        <source>请输入快照名称。</source>
        <translation>Enter a name for the snapshot.</translation>
    </message>
    <message>
        <source>快照未保存：%1</source>
        <translation>The snapshot was not saved: %1</translation>
    </message>
    <message>
        <source>已保存快照“%1”。</source>
        <translation>Snapshot &quot;%1&quot; saved.</translation>
    </message>
    <message>
        <source>删除快照“%1”（%2）？删除后不能恢复。</source>
        <translation>Delete snapshot &quot;%1&quot; (%2)? It cannot be brought back.</translation>
    </message>
    <message>
        <source>快照未删除：%1</source>
        <translation>The snapshot was not deleted: %1</translation>
    </message>
    <message>
        <source>已删除。</source>
        <translation>Deleted.</translation>
    </message>
    <message>
        <source>快照名称</source>
        <translation>Snapshot name</translation>
    </message>
    <message>
        <source>快照备注</source>
        <translation>Snapshot note</translation>
    </message>
    <message>
        <source>已保存的快照</source>
        <translation>Saved snapshots</translation>
    </message>
    <message>
        <source>整机（包括预置）</source>
        <translation>Whole processor (presets included)</translation>
    </message>
</context>
<context>
    <name>vqd::SourcePanel</name>
    <message>
        <source>数字</source>
        <translation>SPDIF</translation>
    </message>
    <message>
        <source>高电平</source>
        <translation>Hi.Level</translation>
    </message>
    <message>
        <source>蓝牙</source>
        <translation>Bluetooth</translation>
    </message>
    <message>
        <source>低电平</source>
        <translation>AUX</translation>
    </message>
    <message>
        <source>关闭</source>
        <translation>OFF</translation>
    </message>
</context>
<context>
    <name>vqd::SwitchButton</name>
    <message>
        <source>调用</source>
        <translation>Call</translation>
    </message>
    <message>
        <source>保存</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>被动输入</source>
        <translation>Passive input</translation>
    </message>
    <message>
        <source>主动输入</source>
        <translation>Active input</translation>
    </message>
</context>
<context>
    <name>vqd::TMK360</name>
    <message>
        <source>数据已加密</source>
        <translation>Data is encrypted</translation>
    </message>
    <message>
        <source>主页</source>
        <translation>Home</translation>
    </message>
    <message>
        <source>EQ</source>
        <translation>EQ</translation>
    </message>
    <message>
        <source>延时</source>
        <translation>Delay</translation>
    </message>
    <message>
        <source>合频</source>
        <translation>Mix</translation>
    </message>
    <message>
        <source>最小化</source>
        <translation>Minimize</translation>
    </message>
    <message>
        <source>还原</source>
        <translation>Restore</translation>
    </message>
    <message>
        <source>最大化</source>
        <translation>Maximize</translation>
    </message>
    <message>
        <source>关闭</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>当前音效：</source>
        <translation>Now sound effects: </translation>
    </message>
    <message>
        <source>解密</source>
        <translation>Decryption</translation>
    </message>
    <message>
        <source>加密</source>
        <translation>Encryption</translation>
    </message>
    <message>
        <source>已恢复出厂设置</source>
        <translation>Factory settings restored</translation>
    </message>
    <message>
        <source>调音快照…</source>
        <translation>Tuning snapshots…</translation>
    </message>
    <message>
        <source>自动：加载预设文件之前</source>
        <translation>Automatic: before a preset file was loaded</translation>
    </message>
    <message>
        <source>自动：加载出厂预设之前</source>
        <translation>Automatic: before a factory preset was loaded</translation>
    </message>
    <message>
        <source>自动：拟合到目标之前</source>
        <translation>Automatic: before a fit to a target</translation>
    </message>
    <message>
        <source>自动：清除数据之前</source>
        <translation>Automatic: before the data was cleared</translation>
    </message>
    <message>
        <source>自动：升级固件之前</source>
        <translation>Automatic: before a firmware upgrade</translation>
    </message>
    <message>
        <source>数据已加密，不能恢复快照。</source>
        <translation>The data is locked: a snapshot cannot be restored.</translation>
    </message>
</context>
<context>
    <name>vqd::USBTempForm</name>
    <message>
        <source>温度</source>
        <translation>Temperature</translation>
    </message>
    <message>
        <source>断开设备</source>
        <translation>Disconnect</translation>
    </message>
    <message>
        <source>连接设备</source>
        <translation>Connect</translation>
    </message>
</context>
<context>
    <name>vqd::UpgradeDlg</name>
    <message>
        <source>固件更新</source>
        <translation>Firmware update</translation>
    </message>
    <message>
        <source>固件文件</source>
        <translation>Firmware file</translation>
    </message>
    <message>
        <source>浏览</source>
        <translation>Browse</translation>
    </message>
    <message>
        <source>升级前将设备的全部数据保存到电脑</source>
        <translation>Save the processor&apos;s data to this PC before upgrading</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>升级</source>
        <translation>Upgrade</translation>
    </message>
    <message>
        <source>设备未连接，无法保存设备数据</source>
        <translation>No device connected: the processor&apos;s data cannot be saved</translation>
    </message>
    <message>
        <source>请选择固件文件</source>
        <translation>Please select the firmware file</translation>
    </message>
    <message>
        <source>未选择固件文件</source>
        <translation>No firmware file selected</translation>
    </message>
    <message>
        <source>没有固件文件打开</source>
        <translation>No firmware file opened</translation>
    </message>
    <message>
        <source>设备数据未能保存到电脑，固件没有更新。</source>
        <translation>The processor&apos;s data could not be saved to this PC. The firmware was not updated.</translation>
    </message>
    <message>
        <source>未连接设备</source>
        <translation>No device connected</translation>
    </message>
    <message>
        <source>固件文件错误</source>
        <translation>Firmware file error</translation>
    </message>
</context>
<context>
    <name>vqd::UpgradeProcessDlg</name>
    <message>
        <source>固件升级中，请勿关闭</source>
        <translation>Do not close during firmware upgrade</translation>
    </message>
    <message>
        <source>固件升级中，请勿关闭！</source>
        <translation>Do not close during firmware upgrade!</translation>
    </message>
    <message>
        <source>固件升级中，当前进度：%1</source>
        <translation>Firmware upgrading, current progress: %1</translation>
    </message>
</context>
<context>
    <name>vqd::WholeMachineLoad</name>
    <message>
        <source>这会替换处理器中的：</source>
        <translation>This replaces on the processor:</translation>
    </message>
    <message>
        <source>当前音效：%1</source>
        <translation>Current program: %1</translation>
    </message>
    <message>
        <source>预置%1：%2</source>
        <translation>Preset %1: %2</translation>
    </message>
    <message>
        <source>（处理器中没有已存储的预置）</source>
        <translation>(no presets are stored on the processor)</translation>
    </message>
    <message>
        <source>替换之前会自动保存整机快照（包括预置），可以撤销，也可以在“调音快照…”中恢复。</source>
        <translation>A snapshot of the whole processor, presets included, is kept first: Undo takes the change back, and “Tuning snapshots…” restores it.</translation>
    </message>
    <message>
        <source>读取处理器中的预置时USB连接断开了：没有加载任何内容，处理器保持原样。</source>
        <translation>The USB connection was lost while the processor&apos;s presets were being read: nothing was loaded, and the processor is as it was.</translation>
    </message>
</context>
</TS>
